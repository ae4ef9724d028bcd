#include "TypedNumber.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace torival {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

/** Skips the digits from `at`; how many there were. */
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
  const std::size_t from = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - from;
}

}  // namespace

std::optional<double> ReadTypedNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // The grammar is checked here, so that the conversion below meets only what it reads whole.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = SkipDigits(text, at);
  std::size_t separator = std::string_view::npos;
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    separator = at++;
    digits += SkipDigits(text, at);
  }
  if (digits == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (SkipDigits(text, at) == 0) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;

  std::string spelled(text);
  if (separator != std::string_view::npos) spelled[separator] = '.';
  // The classic locale's stream converts as strtod does in the C locale, correctly rounded, on
  // every standard library the editions are built with; the process's locale is never asked.
  std::istringstream in(spelled);
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  if (in.fail()) {
    // The grammar was checked, so a failure is a number out of range: the stream has given the
    // largest double of its sign, or zero for one too small to tell from it.
    if (std::fabs(value) < 1.0) return spelled[0] == '-' ? -0.0 : 0.0;
    return std::copysign(std::numeric_limits<double>::max(), value);
  }
  return value;
}

}  // namespace torival
