#include "Zip.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace torival {

namespace {

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

/** 1 January 1980, 00:00, as DOS dates it: the earliest a ZIP can say. */
constexpr std::uint32_t DosTime = 0;
constexpr std::uint32_t DosDate = (0 << 9) | (1 << 5) | 1;
/** Version 2.0 needed; names in UTF-8. */
constexpr std::uint32_t Version = 20;
constexpr std::uint32_t Utf8Names = 1U << 11;

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> made{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFU;
}

std::string ZipArchive(std::span<const ZipEntry> entries) {
  std::string out;
  std::string directory;
  for (const ZipEntry& entry : entries) {
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = Crc32(entry.Bytes);
    const auto size = static_cast<std::uint32_t>(entry.Bytes.size());
    const auto name = static_cast<std::uint32_t>(entry.Name.size());
    // The local header, then the entry's bytes.
    Put32(out, 0x04034B50);
    Put16(out, Version);
    Put16(out, Utf8Names);
    Put16(out, 0);  // stored
    Put16(out, DosTime);
    Put16(out, DosDate);
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, name);
    Put16(out, 0);
    out += entry.Name;
    out += entry.Bytes;
    // Its record in the central directory.
    Put32(directory, 0x02014B50);
    Put16(directory, Version);
    Put16(directory, Version);
    Put16(directory, Utf8Names);
    Put16(directory, 0);
    Put16(directory, DosTime);
    Put16(directory, DosDate);
    Put32(directory, crc);
    Put32(directory, size);
    Put32(directory, size);
    Put16(directory, name);
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, offset);
    directory += entry.Name;
  }
  const auto start = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, start);
  Put16(out, 0);
  return out;
}

}  // namespace torival
