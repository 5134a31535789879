#pragma once
// Amounts in words as receipts and cheques write them: Brazilian reais and centavos.

#include <string>

#include "platform/rtl/Currency.h"

namespace payables {

// The words of the amount as it prints with two decimals (halves of a cent away from zero):
// "um real", "cento e um reais", "um milhão de reais", "cinquenta centavos", "zero reais";
// a negative amount starts with "menos ".
std::string ValorPorExtenso(rtl::Currency valor);

}  // namespace payables
