#pragma once

// Files a learner opens and keeps, read and written by one rule in every edition: only regular
// files are read, never more than their limit; a text may be UTF-8, with or without its byte
// order mark, or UTF-16 with its mark; and a file is written whole or not at all, through a
// temporary file beside it and a rename.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace torival {

/** Why a file could not be read or written, in the learner's language: the system's own words
 *  only for a cause without ours. */
std::string FileErrorReason(int error);

/** Which files a reader takes: a window or a page must never wait on a pipe or read a device
 *  for ever, while a command line reads what a script pipes into it. */
enum class FileKinds { RegularOnly, StreamsToo };

/**
 * The bytes of a file, no more than `limit`. Throws SessionError, naming the file, for a file
 * that is missing, is a folder, is larger than `limit` (found while it is read, not from its
 * size, which a growing file or a device belies) or cannot be read; with RegularOnly also for a
 * device such as /dev/zero or a pipe, which would never end or never begin.
 */
std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t limit,
                          FileKinds kinds = FileKinds::RegularOnly);

/** A file's text as UTF-8: a UTF-8 byte order mark dropped, UTF-16 with its mark (little or
 *  big endian, as Windows' editors save "Unicode") converted; anything else as it is. */
std::string TextOfFileBytes(std::string_view bytes);

/**
 * Writes `bytes` to `path` through a temporary file in the same folder, flushed and renamed over
 * it at the end, so that a full disk or a crash leaves the file as it was. Returns the reason
 * (FileErrorReason) when it could not, having left no temporary file; empty when it did.
 */
std::string WriteFileWhole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace torival
