#pragma once

// A document's streams compressed as PDF's FlateDecode reads them (zlib's format, RFC 1950 and
// 1951), by the program's own code: every edition compresses the same bytes alike.

#include <string>
#include <string_view>

namespace torival::paper {

/** `bytes` in a zlib stream: repeats found in a 32 KiB window, coded with deflate's fixed codes,
 *  which a page's numbers and a font's outlines need no others for. */
std::string ZlibCompressed(std::string_view bytes);

}  // namespace torival::paper
