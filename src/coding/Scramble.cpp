#include "Scramble.h"

#include <cstddef>

#include "Digits.h"

namespace torival {

const ScramblerRow& Scrambler135() {
  static const ScramblerRow row{3, 6, {0, 3}, {3, 5}};
  return row;
}

const ScramblerRow& Scrambler13579() {
  static const ScramblerRow row{3, 10, {0, 1, 3, 5, 7}, {3, 5, 7, 9}};
  return row;
}

const ScramblerRow& Scrambler246() {
  static const ScramblerRow row{2, 7, {0, 2, 4}, {3, 5}};
  return row;
}

const ScramblerRow& Scrambler2468() {
  static const ScramblerRow row{2, 11, {0, 2, 4, 6, 8}, {3, 5, 7, 9}};
  return row;
}

std::string Scramble(std::string_view input, const ScramblerRow& row) {
  const auto n = static_cast<int>(input.size());
  std::string out(input.size(), '0');
  // Positions are 1-based as in the tables; I and O read them.
  auto I = [&](int k) { return DigitValue(input[static_cast<std::size_t>(k - 1)]); };
  auto O = [&](int k) { return DigitValue(out[static_cast<std::size_t>(k - 1)]); };
  auto put = [&](int k, char c) { out[static_cast<std::size_t>(k - 1)] = c; };

  for (int k = 1; k <= n; ++k) {
    if (k <= row.CopiedPrefix) {
      put(k, input[static_cast<std::size_t>(k - 1)]);
    } else if (k < row.RecursionFrom) {
      int sum = 0;
      for (int d : row.StartUpOffsets) {
        if (k - d >= 1) sum += I(k - d);
      }
      put(k, ParityChar(sum));
    } else {
      int sum = I(k);
      for (int t : row.Taps) sum += O(k - t);
      put(k, ParityChar(sum));
    }
  }
  return out;
}

std::string GroupByEight(std::string_view text) {
  std::string grouped;
  grouped.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); i += 8) {
    if (i > 0) grouped.push_back(',');
    grouped.append(text.substr(i, 8));
  }
  return grouped;
}

}  // namespace torival
