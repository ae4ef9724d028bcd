#pragma once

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

}  // namespace torival
