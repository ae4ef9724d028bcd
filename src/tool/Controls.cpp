#include "Controls.h"
#include "recalc/Pens.h"

#include <algorithm>
#include <charconv>

namespace torival {

int ClampedPenWidth(long long width) {
  return static_cast<int>(std::clamp<long long>(width, MinPenWidth, MaxPenWidth));
}

int PenWidthOf(std::string_view typed, int last) {
  const auto first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return last;
  typed = typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
  if (typed.front() == '+') typed.remove_prefix(1);
  long long width = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), width);
  // A number too large for any type is still beyond a limit.
  if (error == std::errc::result_out_of_range) {
    return typed.front() == '-' ? MinPenWidth : MaxPenWidth;
  }
  if (error != std::errc() || end != typed.data() + typed.size()) return last;
  return ClampedPenWidth(width);
}

std::string HoverText(std::string_view text, std::size_t lineLength, std::size_t limit) {
  const bool cut = text.size() > limit;
  const std::string_view shown = text.substr(0, limit);
  std::string wrapped;
  wrapped.reserve(shown.size() + shown.size() / lineLength + 4);
  for (std::size_t start = 0; start < shown.size(); start += lineLength) {
    if (start > 0) wrapped += '\n';
    wrapped += shown.substr(start, lineLength);
  }
  if (cut) wrapped += "\u2026";
  return wrapped;
}

double PresentationScaleAfter(double scale, int steps) {
  const std::span<const double> scales = PresentationScales;
  double at = std::clamp(scale, scales.front(), scales.back());
  for (; steps > 0; --steps) {
    const auto next = std::upper_bound(scales.begin(), scales.end(), at);
    if (next == scales.end()) break;
    at = *next;
  }
  for (; steps < 0; ++steps) {
    const auto next = std::lower_bound(scales.begin(), scales.end(), at);
    if (next == scales.begin()) break;
    at = *std::prev(next);
  }
  return at;
}

}  // namespace torival
