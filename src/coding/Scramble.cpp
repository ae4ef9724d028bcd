/*
 * Makes each result digit from the input, or from result digits already made, by the row passed
 * in. Scramble fills a result of the input's length and calls ScrambleDigit for k = 1, 2, and so
 * on; that order is needed, since the recursion reads earlier result digits. The rows are
 * function-local statics, so references to them stay valid.
 */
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

ScrambleRule ScrambleDigit(std::string_view input, std::string& out, int k,
                           const ScramblerRow& row, std::vector<ScrambleTerm>* terms) {
  // Positions are 1-based as in the tables; I and O read them.
  const auto I = [&](int at) {
    const int digit = DigitValue(input[static_cast<std::size_t>(at - 1)]);
    if (terms != nullptr) terms->push_back({false, at, digit});
    return digit;
  };
  const auto O = [&](int at) {
    const int digit = DigitValue(out[static_cast<std::size_t>(at - 1)]);
    if (terms != nullptr) terms->push_back({true, at, digit});
    return digit;
  };
  char& digit = out[static_cast<std::size_t>(k - 1)];
  // The character itself is copied, not its parity: a 7 stays a 7 here.
  if (k <= row.CopiedPrefix) {
    digit = input[static_cast<std::size_t>(k - 1)];
    if (terms != nullptr) terms->push_back({false, k, DigitValue(digit)});
    return ScrambleRule::Copied;
  }
  if (k < row.RecursionFrom) {
    int sum = 0;
    for (int d : row.StartUpOffsets) {
      if (k - d >= 1) sum += I(k - d);
    }
    digit = ParityChar(sum);
    return ScrambleRule::StartUp;
  }
  // Each row's largest tap is below its RecursionFrom, so k - t stays at least 1. Scrambler135
  // turns 101101 into 101001: digit 6 is I(6) + O(3) + O(1) = 3, which is odd.
  int sum = I(k);
  for (int t : row.Taps) sum += O(k - t);
  digit = ParityChar(sum);
  return ScrambleRule::Recursion;
}

std::string Scramble(std::string_view input, const ScramblerRow& row) {
  std::string out(input.size(), '0');
  for (int k = 1; k <= static_cast<int>(input.size()); ++k) ScrambleDigit(input, out, k, row);
  return out;
}

std::string GroupByEight(std::string_view text) {
  std::string grouped;
  // Twenty characters need 22: groups of 8, 8 and 4 and two commas.
  grouped.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); i += 8) {
    if (i > 0) grouped.push_back(',');
    grouped.append(text.substr(i, 8));
  }
  return grouped;
}

}  // namespace torival
