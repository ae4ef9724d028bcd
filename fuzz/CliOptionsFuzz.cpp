// torival-cli's option parsing on arbitrary argument vectors: every command line is either
// taken, with options that agree with each other, answered with the help or the version, or
// refused with the usage and nothing on standard output.

#include <sstream>

#include "Cli.h"
#include "FuzzFields.h"
#include "texts/Texts.h"

using torival::fuzz::Finding;

namespace {

void CheckTaken(const torival::CliOptions& options) {
  // A sheet is printed as text or markdown, anything else as JSON or CSV.
  const bool sheetFormat = options.Format == "text" || options.Format == "markdown";
  if (options.Sheet > 0 ? !sheetFormat : options.Format != "json" && options.Format != "csv") {
    Finding();
  }
  if ((options.Format == "csv") == options.What.empty()) Finding();
  // A sequence comes from the command line or from a file, never both.
  for (std::size_t i = 0; i < options.Sequences.size(); ++i) {
    if (!options.Sequences[i].File.empty() && !options.Input.Sequences[i].Text.empty()) Finding();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> args = torival::fuzz::Fields(data, size, '\0', 16);
  while (!args.empty() && args.back().empty()) args.pop_back();
  std::ostringstream out;
  std::ostringstream err;
  const std::variant<torival::CliOptions, int> parsed = torival::ParseCommandLine(args, out, err);
  if (const auto* options = std::get_if<torival::CliOptions>(&parsed)) {
    CheckTaken(*options);
    if (!out.str().empty() || !err.str().empty()) Finding();
    return 0;
  }
  const int status = std::get<int>(parsed);
  if (status == 0) {
    // The help or the version, and nothing else.
    const bool help = out.str().find("--seq1-file") != std::string::npos;
    const bool version = out.str().rfind("torival-cli ", 0) == 0 && out.str().back() == '\n' &&
                         out.str().find('\n') == out.str().size() - 1;
    if (!help && !version) Finding();
    if (!err.str().empty()) Finding();
  } else if (status == torival::UsageStatus) {
    const std::string usage = std::string(torival::TextOf("cli.usage")) + "torival-cli";
    if (!out.str().empty() || err.str().rfind(usage, 0) != 0) Finding();
  } else {
    Finding();
  }
  return 0;
}
