#pragma once

// The one number format of everything the program exports.

#include <charconv>

namespace torival {

/** Room for any float written by WriteFloat. */
inline constexpr int FloatTextSize = 32;

/**
 * Writes a float with 9 significant digits, the fewest that always read back as the same 32-bit
 * value, into [first, first + FloatTextSize); returns the end of what was written.
 */
inline char* WriteFloat(char* first, float value) {
  return std::to_chars(first, first + FloatTextSize, value, std::chars_format::general, 9).ptr;
}

}  // namespace torival
