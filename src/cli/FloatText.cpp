#include "FloatText.h"

#include <fmt/compile.h>
#include <fmt/format.h>

namespace torival {

char* WriteFloat(char* first, float value) {
  return fmt::format_to_n(first, FloatTextSize, FMT_COMPILE("{}"), value).out;
}

}  // namespace torival
