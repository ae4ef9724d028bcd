#include "FloatText.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace torival {

char* WriteFloat(char* first, float value) {
  // Signal levels and bit times are mostly small whole numbers, written as such far faster;
  // the general path prints them the same way.
  const bool negativeZero = value == 0.0F && std::signbit(value);
  if (std::fabs(value) < 1e7F && value == std::trunc(value) && !negativeZero) {
    return std::to_chars(first, first + FloatTextSize, static_cast<int>(value)).ptr;
  }
  // The longest shortest form, "-1.17549435e-38", has 15 characters.
  return fmt::format_to(first, FMT_COMPILE("{}"), value);
}

}  // namespace torival
