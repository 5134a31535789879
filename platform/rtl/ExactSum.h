#pragma once
// A running sum of numbers kept exact at any size a column holds: each addend counts as the decimal
// it stands for (a double as its shortest text, a currency to its ten-thousandths, an exact decimal
// digit by digit), so a total of amounts is never a binary approximation of them.

#include <string>

#include "platform/rtl/Variant.h"

namespace rtl {

class ExactSum {
 public:
  // Null and Empty add nothing. A value that is no number raises as Variant::AsDouble does; a sum
  // of more than 37 digits raises EConvertError.
  void Add(const Variant& value) { Take(value, false); }
  void Subtract(const Variant& value) { Take(value, true); }

  // A Currency while the sum has at most four decimals and fits one, else the exact decimal (FMTBcd).
  Variant Value() const;
  // '-'? digits ('.' digits)?, no trailing zeros after the point.
  std::string Canonical() const;
  double ToDouble() const;

 private:
  void Take(const Variant& value, bool negate);
  __int128 units_ = 0;  // the sum times 10^scale_
  int scale_ = 0;       // decimals kept: the most any addend had
};

}  // namespace rtl
