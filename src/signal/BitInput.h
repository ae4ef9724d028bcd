#pragma once

// Input sequences: the rules by which the two typed bit strings are accepted and loaded into
// level arrays, the one-character integer reader, and the fixed random bit source.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "texts/Texts.h"

namespace torival {

/** Given to sequence 1 (and, when sequence 1 is empty, to sequence 2 as well). */
inline constexpr std::string_view DefaultPattern = "01010101010101010101010101010101";

/** A non-empty sequence 1 shorter than this is replaced by the default pattern. */
inline constexpr std::size_t MinLength1 = 12;

/**
 * The longest sequence a field accepts, in characters. The signal sweep accumulates its time in
 * 32-bit floats, which stop advancing by 0.05 at 2^20, so a longer sequence could never be drawn.
 */
inline constexpr std::size_t MaxSequenceLength = std::size_t{1} << 20;

/** Bits drawn by one click on the random input. */
inline constexpr int RandomBitCount = 32;

/** Number of characters (Unicode code points) in UTF-8 text. */
std::size_t CharacterCount(std::string_view utf8);

/**
 * The integer value of the one character at a 1-based position of UTF-8 text. A position below 1
 * reads the first character. Digits give their value; anything else, and a position beyond the
 * end (an empty piece), raises ConversionError with that piece.
 */
int32_t DigitAt(std::string_view utf8, int32_t position);

/**
 * The level array of a sequence: n + 1 floats for n characters, element 0 unused and 0.0,
 * element k the digit value of character k. Raises ConversionError at the first character that
 * is not a digit.
 */
std::vector<float> LoadBits(std::string_view utf8);

/** A text file of bits as a field takes it: without its final line break ("\n", "\r\n" or
 *  "\r"); anything else stays, to be reported as typing would be. */
std::string_view WithoutFinalLineBreak(std::string_view text);

/** What the input rules did to the two texts before they were loaded. */
struct PreparedInputs {
  std::string Sequence1;
  std::string Sequence2;
  bool Sequence1WasShort = false;  ///< the user must be told "Количество символов не меньше 12"
  bool BothDefaulted = false;  ///< sequence 1 was empty, both took the default pattern
};

/** Applies the empty and too-short rules of sequence 1; sequence 2 has no rules of its own. */
PreparedInputs ApplyInputRules(std::string sequence1, std::string sequence2);

/** The message shown when sequence 1 is too short. */
inline constexpr Text ShortSequenceMessage = TextOf("input.tooShort");

/**
 * One draw of the program's own generator: state := state * 134775813 + 1 (mod 2^32), then the
 * integer part of state * range / 2^32. The state starts at 0 and is never seeded, so the n-th
 * draw is the same in every run of the program.
 */
int32_t DrawRandom(uint32_t& state, int32_t range);

/** count bits, each the parity of a draw in 0..254 (so a zero is slightly likelier than a one). */
std::string RandomBits(uint32_t& state, int count = RandomBitCount);

}  // namespace torival
