#pragma once
// The record of each bank the payment-modality window knows, one file per bank (NNN_Name.cpp).

#include "modality/bancos/Modalidade_rules.h"

namespace modality::bancos {

const RegistroBanco& BancoDoBrasil();
const RegistroBanco& Santander();
const RegistroBanco& Banrisul();
const RegistroBanco& BradescoPagFor();
const RegistroBanco& BradescoCnab240();
const RegistroBanco& Itau();
const RegistroBanco& Real();
const RegistroBanco& HSBC();
const RegistroBanco& Unibanco();
const RegistroBanco& Citibank();
const RegistroBanco& Sofisa();
const RegistroBanco& Sicoob();
const RegistroBanco& Safra();
// Save checks only.
const RegistroBanco& AbnAmroReal();

}  // namespace modality::bancos
