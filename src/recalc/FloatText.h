#pragma once

// The one number format of everything the program exports.

namespace torival {

/** Room for any float written by WriteFloat. */
inline constexpr int FloatTextSize = 32;

/**
 * Writes a float in the shortest decimal form that reads back as the same 32-bit value (so 0.05F
 * is "0.05", not "0.0500000007"), in fixed notation for ordinary magnitudes and with an exponent
 * for very small or large ones ("1e-05"), into [first, first + FloatTextSize); returns the end
 * of what was written.
 */
char* WriteFloat(char* first, float value);

}  // namespace torival
