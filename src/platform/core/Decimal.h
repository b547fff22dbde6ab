#pragma once

#include <QString>

namespace platform {

enum class Ties { AwayFromZero, ToEven };

// Rounds `v` to `digits` decimals (negative: tens, hundreds…) on its decimal text of 15
// significant digits, so 2.675 is the 2.675 a user typed and not the binary 2.67499999…;
// gives "-123.45". The one rounding every money amount and printed number goes through.
QString roundedDecimalText(double v, int digits, Ties ties);

// The value of roundedDecimalText read back, to the last bit, without the text: worked on scaled
// integers for amounts of money and their usual decimals, through the text otherwise.
double roundedDecimal(double v, int digits, Ties ties);

} // namespace platform
