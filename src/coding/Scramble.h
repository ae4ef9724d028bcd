#pragma once

// The four scramblers of sequence 1 and the grouping of their results by eight.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace torival {

/**
 * One scrambler. Every start-up position reads the input digit at its own position (an offset 0),
 * so the result has one solution for the input: the descrambler's. Result positions 1..CopiedPrefix
 * copy the input characters; each start-up position k up to RecursionFrom - 1 is the parity of the
 * input digits at k - d for the offsets d (those positions that are at least 1); from RecursionFrom
 * on, O(k) = I(k) + sum of O(k - t) over the taps, mod 2.
 */
struct ScramblerRow {
  int CopiedPrefix;
  int RecursionFrom;
  std::vector<int> StartUpOffsets;
  std::vector<int> Taps;
};

/** Named after their page captions, which do not list the taps. */
const ScramblerRow& Scrambler135();
/** Its start-up positions take the input digit at k as well as those at k-1, k-3, ..., so that
 *  the digit at position 9 reaches the result and a descrambler can give it back. */
const ScramblerRow& Scrambler13579();
const ScramblerRow& Scrambler246();
/** Start-up positions 3 to 10 all take the input digits at k, k-2, k-4, ... so every input
 *  digit enters the result. */
const ScramblerRow& Scrambler2468();

/** Which rule made a digit of the result. */
enum class ScrambleRule { Copied, StartUp, Recursion };

/** A digit a result digit sums: of the input or of the result so far, at a position from 1. */
struct ScrambleTerm {
  bool Output;
  int Position;
  int Digit;  ///< 0 or 1, as its parity counts
};

/** Makes result digit k (from 1) into `out`, whose earlier digits are made, and says by which
 *  rule; the digits it summed go to `terms` where one is given. Scramble is these steps. */
ScrambleRule ScrambleDigit(std::string_view input, std::string& out, int k,
                           const ScramblerRow& row, std::vector<ScrambleTerm>* terms = nullptr);

/** Scrambles a sequence of decimal digits (digits 2 to 9 count by their parity); the result has
 *  the input's length. */
std::string Scramble(std::string_view input, const ScramblerRow& row);

/** The text cut into groups of 8 characters from the left, joined by ",". */
std::string GroupByEight(std::string_view text);

}  // namespace torival
