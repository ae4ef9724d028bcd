#pragma once

namespace torival {

/**
 * The digit value of a character of a sequence, as the one-character integer reader gives it.
 * Coders run only on validated sequences, so every character is a decimal digit.
 */
inline int DigitValue(char c) {
  return c - '0';
}

/** Whether a character is a bit: a block coder keeps a group with any other digit as it is. */
inline bool IsBit(char c) {
  return c == '0' || c == '1';
}

/** A sum of digit values written as the character of its parity: "0" or "1". */
inline char ParityChar(int sum) {
  return static_cast<char>('0' + sum % 2);
}

}  // namespace torival
