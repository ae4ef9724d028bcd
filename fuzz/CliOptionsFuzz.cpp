// torival-cli's command line as arbitrary argument vectors: every run ends with one of its three
// statuses, and a refused one prints nothing on standard output.

#include <sstream>

#include "Cli.h"
#include "FuzzFields.h"

using torival::fuzz::Finding;

namespace {

/**
 * Whether the sequence files named are only /dev/null and /dev/zero. Any other path could be a
 * terminal or a pipe that never ends, or a file that changes from run to run.
 */
bool ReadsOnlyDevices(const std::vector<std::string>& args) {
  auto harmless = [](const std::string& path) {
    return path == "/dev/null" || path == "/dev/zero";
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    for (const std::string option : {"--seq1-file", "--seq2-file"}) {
      if (args[i] == option && i + 1 < args.size() && !harmless(args[i + 1])) return false;
      if (args[i].rfind(option + "=", 0) == 0 && !harmless(args[i].substr(option.size() + 1))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> args = torival::fuzz::Fields(data, size, '\0', 16);
  while (!args.empty() && args.back().empty()) args.pop_back();
  if (!ReadsOnlyDevices(args)) return 0;
  std::ostringstream out;
  std::ostringstream err;
  const int status = torival::RunCli(args, out, err);
  if (status != 0 && status != torival::UsageStatus && status != torival::FailureStatus) {
    Finding();
  }
  if (status == torival::UsageStatus && !out.str().empty()) Finding();
  if (status == 0 && out.str().empty()) Finding();
  return 0;
}
