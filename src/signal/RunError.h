#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace torival {

/**
 * An error that ends the running handler. Its text is the one the user sees in the error box;
 * the box appends a full stop when the text does not end in one.
 */
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/**
 * "'<piece>' is not a valid integer value": a piece of text read as a bit that is no digit. A
 * control character of the piece appears as its code point, "U+0000" for a NUL.
 */
RunError ConversionError(std::string_view piece);

/** The conversion error of a character of a sequence, with where it stands, so that an edition
 *  can point at it; what() stays the design's text. */
class NotADigitError : public RunError {
 public:
  NotADigitError(const RunError& conversion, std::size_t position, int sequence = 0)
      : RunError(conversion), Position(position), Sequence(sequence) {}

  std::size_t Position;  ///< the character's, from 1
  int Sequence;          ///< 1 or 2; 0 while the text read is no sequence's
};

}  // namespace torival
