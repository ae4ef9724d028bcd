#pragma once

// Several files as one ZIP archive, so that the tables a page saves come as one download.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace torival {

struct ZipEntry {
  std::string Name;  ///< UTF-8
  std::string Bytes;
};

/** The entries stored (not compressed: tables of numbers are small, and every unzip reads a
 *  stored entry) in a ZIP archive, each dated 1 January 1980 so that the same tables give the
 *  same bytes. */
std::string ZipArchive(std::span<const ZipEntry> entries);

/** The CRC-32 a ZIP entry is checked by. */
std::uint32_t Crc32(std::string_view bytes);

}  // namespace torival
