#include "Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "Notices.h"
#include "SessionFile.h"
#include "texts/Texts.h"

namespace torival {

namespace {

std::string NameOf(const std::filesystem::path& path) {
  const auto name = path.filename().u8string();
  return {name.begin(), name.end()};
}

[[noreturn]] void Refuse(const std::filesystem::path& path, std::string_view reason) {
  throw SessionError(FileNotice(NameOf(path), reason));
}

[[noreturn]] void RefuseUnopened(const std::filesystem::path& path, int error) {
  Refuse(path, Fill(TextOf("file.notOpened"), {{"reason", FileErrorReason(error)}}));
}

/** A file opened in binary, for reading or writing, by its path in any script (Windows' wide
 *  API for a Cyrillic name). */
std::FILE* Open(const std::filesystem::path& path, bool writing) {
#ifdef _WIN32
  return _wfopen(path.c_str(), writing ? L"wb" : L"rb");
#else
  return std::fopen(path.c_str(), writing ? "wb" : "rb");
#endif
}

/** One UTF-16 unit of two bytes. */
unsigned UnitAt(std::string_view bytes, std::size_t at, bool little) {
  const auto low = static_cast<unsigned char>(bytes[at + (little ? 0 : 1)]);
  const auto high = static_cast<unsigned char>(bytes[at + (little ? 1 : 0)]);
  return low | (high << 8U);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string FromUtf16(std::string_view bytes, bool little) {
  std::string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t c = UnitAt(bytes, at, little);
    if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size()) {
      const unsigned next = UnitAt(bytes, at + 2, little);
      if (next >= 0xDC00 && next < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10U) + (next - 0xDC00);
        at += 2;
      }
    }
    // A lone surrogate is no character: it reads as the replacement character.
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    AppendUtf8(out, c);
  }
  // A last odd byte is half a unit.
  if (bytes.size() % 2 != 0) AppendUtf8(out, 0xFFFD);
  return out;
}

}  // namespace

std::string FileErrorReason(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return std::string(TextOf("file.reason.full"));
    case EACCES:
    case EPERM:
      return std::string(TextOf("file.reason.denied"));
    case EROFS:
      return std::string(TextOf("file.reason.readOnly"));
    case ENOENT:
      return std::string(TextOf("file.reason.missing"));
    case EISDIR:
      return std::string(TextOf("file.reason.folder"));
    case EFBIG:
      return std::string(TextOf("file.reason.tooLarge"));
    default:
      return std::generic_category().message(error);
  }
}

std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t limit,
                          FileKinds kinds) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) RefuseUnopened(path, error.value());
  if (std::filesystem::is_directory(status)) RefuseUnopened(path, EISDIR);
  if (kinds == FileKinds::RegularOnly && !std::filesystem::is_regular_file(status)) {
    Refuse(path, TextOf("file.notRegular"));
  }
  std::FILE* file = Open(path, false);
  if (file == nullptr) RefuseUnopened(path, errno);
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (bytes.size() + got > limit) {
      std::fclose(file);
      throw SessionError(TooLargeFileNotice(NameOf(path), limit));
    }
    bytes.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) Refuse(path, TextOf("file.notRead"));
  return bytes;
}

std::string TextOfFileBytes(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), false);
  return std::string(bytes);
}

std::string WriteFileWhole(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary = path;
  temporary += ".part";
  std::FILE* file = Open(temporary, true);
  if (file == nullptr) return FileErrorReason(errno);
  int error = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    error = errno != 0 ? errno : EIO;
  }
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  std::error_code renamed;
  if (error == 0) {
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) error = renamed.value();
  }
  if (error != 0) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return FileErrorReason(error);
  }
  return {};
}

}  // namespace torival
