#pragma once

// The receiving end of the coded forms: each coder's exact inverse, and what it noticed on the
// way. A received form may differ from the sent one in any digit; the decoders never fail.

#include <string>
#include <string_view>
#include <vector>

#include "Scramble.h"

namespace torival {

/** What a decoder made of a received coded form. Positions count from 1. */
struct Decoding {
  /** The sequence the form carries; Unreadable for each bit of a group that is not a code. */
  std::string Bits;
  /** Positions of the received form the decoder found in breach of its code. */
  std::vector<int> Detected;
  /** Positions of the received form the decoder changed back before decoding. */
  std::vector<int> Corrected;
};

/** Stands for a bit a decoder could not read. */
inline constexpr char Unreadable = '?';

/**
 * The scrambler's inverse, position by position: the copied prefix as it came, each start-up
 * position from the received digit and the bits already decoded, the recursion from the received
 * digits alone. So a wrong digit in the recursion spoils its own bit and those a tap later, and
 * one in the start-up every later start-up bit that reads it.
 */
Decoding Descramble(std::string_view received, const ScramblerRow& row);

/**
 * 4B/5B back to groups of 4: a group of 5 that is no data code group gives 4 Unreadable bits and
 * its 5 positions as detected. A group the coder kept because it holds a digit 2 to 9 is 4 long
 * and comes back as it is.
 */
Decoding Decode4B5B(std::string_view received);

/**
 * Hamming 7/4 by syndrome: in each word p1 p2 d1 p3 d2 d3 d4 the three checks, read as a binary
 * number, name the one position to change back (detected and corrected), or none. Two wrong
 * digits in a word name a third, which the decoder then spoils. The uncoded remainder comes back
 * as it came.
 */
Decoding DecodeHamming(std::string_view received);

/** The digit a transmission error turns a digit into: 0 and 1 swap, and so does each pair of
 *  higher digits (2 and 3, …), so that a digit's parity, which the codes read, always changes. */
inline char FlippedDigit(char digit) {
  return static_cast<char>(digit ^ 1);
}

}  // namespace torival
