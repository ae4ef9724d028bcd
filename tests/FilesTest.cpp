// Files opened and kept: only regular files are read, and never past their limit; a text's
// encoding is read by one rule; a file is written whole or left as it was.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "recalc/Files.h"
#include "recalc/SessionFile.h"

namespace torival {
namespace {

namespace fs = std::filesystem;

/** A folder of this test's own, gone with it: tests run side by side. */
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("torival-files-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  fs::path Make(const char* name, const std::string& bytes) const {
    const fs::path path = Folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path Folder;
};

std::string RefusalOf(const fs::path& path, std::uintmax_t limit) {
  try {
    ReadFileBytes(path, limit);
  } catch (const SessionError& error) {
    return error.what();
  }
  return "read";
}

// A device or a pipe would be read until memory ran out, or never begin: each is refused at once,
// by name, as a folder, a missing file and one past the limit are.
TEST_F(FilesTest, OnlyRegularFilesWithinTheirLimitAreRead) {
  const fs::path pipe = Folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path exact = Make("exact.txt", std::string(1000, '1'));
  const struct {
    fs::path Path;
    const char* Says;
  } cases[] = {{"/dev/zero", "«zero»: это не обычный файл"},
               {pipe, "«pipe»: это не обычный файл"},
               {Folder, "это папка"},
               {Folder / "missing.txt", "«missing.txt»: файл не открывается (нет такого файла"},
               {Make("over.txt", std::string(1001, '1')), "«over.txt»: файл больше"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path.string());
    EXPECT_NE(RefusalOf(c.Path, 1000).find(c.Says), std::string::npos) << RefusalOf(c.Path, 1000);
  }
  EXPECT_EQ(ReadFileBytes(exact, 1000), std::string(1000, '1'));
  EXPECT_EQ(ReadFileBytes(Make("empty.txt", ""), 1000), "");
}

TEST(FileText, EveryEditionReadsAnEncodingAlike) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Text;
  } cases[] = {
      {"UTF-8", "0110", "0110"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" "0110\n", "0110\n"},
      {"UTF-16, little endian", std::string("\xFF\xFE" "0\0" "1\0" "\n\0", 8), "01\n"},
      {"UTF-16, big endian", std::string("\xFE\xFF" "\0" "0\0" "1", 6), "01"},
      {"UTF-16, a Cyrillic letter", std::string("\xFF\xFE\x1F\x04", 4), "П"},
      {"UTF-16, a pair of surrogates", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "😀"},
      {"UTF-16, a lone surrogate and half a unit", std::string("\xFF\xFE\x3D\xD8" "1", 5),
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"no text", std::string("\x89PNG\0", 5), std::string("\x89PNG\0", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TextOfFileBytes(c.Bytes), c.Text);
  }
}

TEST_F(FilesTest, AFileIsWrittenWholeOrLeftAsItWas) {
  const fs::path path = Make("lesson.torival", "old");
  EXPECT_EQ(WriteFileWhole(path, "new"), "");
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
  EXPECT_NE(WriteFileWhole(Folder / "missing" / "lesson.torival", "x").find("нет такого файла"),
            std::string::npos);
  // A disk that fills up: the file keeps what it had, no part of the new one is left, and the
  // reason is said. The limit is the child process's alone.
  const auto writeOnAFullDisk = [&path] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string reason = WriteFileWhole(path, std::string(100000, '1'));
    const bool kept = Contents(path) == "new" && !fs::exists(path.string() + ".part");
    std::_Exit(kept && reason == "файл слишком велик для этого диска" ? 0 : 1);
  };
  EXPECT_EXIT(writeOnAFullDisk(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace torival

#include "recalc/Zip.h"

namespace torival {
namespace {

// The tables' archive as any unzip reads it: the known CRC-32, and each entry's local header,
// bytes and directory record where the end record says.
TEST(Zip, StoredEntriesAreFoundThroughTheCentralDirectory) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926U);
  EXPECT_EQ(Crc32(""), 0U);
  const std::vector<ZipEntry> entries = {{"properties.csv", "sequence,code\n1,Код HDB3\n"}, {"пусто.csv", ""}};
  const std::string zip = ZipArchive(entries);
  const auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8; };
  const auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16; };
  const std::size_t end = zip.size() - 22;
  ASSERT_EQ(u32(end), 0x06054B50U);
  ASSERT_EQ(u16(end + 10), 2);
  std::size_t record = u32(end + 16);
  for (const ZipEntry& entry : entries) {
    ASSERT_EQ(u32(record), 0x02014B50U);
    EXPECT_EQ(u32(record + 16), Crc32(entry.Bytes));
    EXPECT_EQ(u32(record + 24), entry.Bytes.size());
    const std::size_t name = u16(record + 28);
    EXPECT_EQ(zip.substr(record + 46, name), entry.Name);
    const std::size_t local = u32(record + 42);
    ASSERT_EQ(u32(local), 0x04034B50U);
    EXPECT_EQ(zip.substr(local + 30 + name, entry.Bytes.size()), entry.Bytes);
    record += 46 + name;
  }
  EXPECT_EQ(ZipArchive(entries), zip) << "no date or other changing byte";
}

}  // namespace
}  // namespace torival
