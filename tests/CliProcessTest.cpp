// torival-cli as a process: what reaches the shell when the output or the machine fails it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "signal/BitInput.h"

namespace {

struct ProcessRun {
  int Status;
  std::string Output;  ///< stderr, and stdout where the command sends it to the pipe
};

/** Runs a command in a locale of no language the tool speaks, whatever this machine's is: its
 *  messages are in the default language. */
ProcessRun Shell(const std::string& command) {
  FILE* pipe = popen(("LC_ALL=C.UTF-8 " + command).c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

const std::string Cli = TORIVAL_CLI;

// Whatever is written, a result, a sheet, the help or the version.
TEST(CliProcess, AFullDeviceGivesStatusOneAndTheReason) {
  for (const char* args : {" --seq1 100111010001", " --sheet 3", " --help", " --version"}) {
    const ProcessRun run = Shell(Cli + args + " 2>&1 >/dev/full");
    EXPECT_EQ(run.Status, 1) << args;
    EXPECT_NE(run.Output.find("torival-cli: не удалось записать вывод: на диске нет места"),
              std::string::npos)
        << args << ": " << run.Output;
  }
}

TEST(CliProcess, RunningOutOfMemoryIsReportedNotAborted) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  const std::string path = ::testing::TempDir() + "torival_cli_process_long.txt";
  {
    std::ofstream file(path);
    file << std::string(torival::MaxSequenceLength, '1');
  }
  // 100 MB of address space: the sequence loads, its waveform does not fit.
  const ProcessRun run =
      Shell("ulimit -v 100000; " + Cli + " --seq1-file " + path + " 2>&1 >/dev/null");
  EXPECT_EQ(run.Status, 1) << run.Output;
  EXPECT_EQ(run.Output.rfind("torival-cli: ", 0), 0U) << run.Output;
}

}  // namespace
