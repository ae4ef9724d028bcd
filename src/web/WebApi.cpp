// The calculation for the web page: torival-cli's run, called from JavaScript with the window's
// inputs, its JSON and messages returned as strings. The page calls it inside a Web Worker.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "signal/AmplitudeSweep.h"

namespace {

/** What torival-cli would print and exit with. */
struct WebRun {
  int Status = 0;
  std::string Output;    ///< stdout: the JSON, or nothing after an error
  std::string Messages;  ///< stderr: the error text, or a notice such as the short sequence 1
};

/**
 * One recalculation: the two sequences as typed, the two code texts as the lists show them, and
 * the comma setting. `table` empty gives the JSON; else the CSV table of that name (waveform1,
 * spectrum2, ...). onProgress, when a function, is called with the number of spectrum
 * frequencies done (800 per sequence swept).
 */
WebRun Calculate(const std::string& sequence1, const std::string& sequence2,
                 const std::string& code1, const std::string& code2, bool commas,
                 const std::string& table, emscripten::val onProgress) {
  std::vector<std::string> args;
  auto option = [&args](const std::string& name, const std::string& value) {
    // "--name=value", so that a value starting with "-" stays a value; an empty one as a
    // separate argument, which CLI11 reads as empty where "--name=" would take the next one.
    if (value.empty()) {
      args.insert(args.end(), {name, value});
    } else {
      args.push_back(name + "=" + value);
    }
  };
  option("--seq1", sequence1);
  option("--seq2", sequence2);
  option("--code1", code1);
  option("--code2", code2);
  if (commas) args.emplace_back("--commas");
  if (!table.empty()) args.insert(args.end(), {"--format", "csv", "--what", table});
  torival::SweepProgress progress;
  if (onProgress.typeOf().as<std::string>() == "function") {
    progress.Advanced = [&onProgress](int frequencies) { onProgress(frequencies); };
  }
  std::ostringstream out;
  std::ostringstream err;
  WebRun run;
  run.Status = torival::RunCli(args, out, err, &progress);
  run.Output = out.str();
  run.Messages = err.str();
  return run;
}

}  // namespace

EMSCRIPTEN_BINDINGS(torival) {
  emscripten::value_object<WebRun>("WebRun")
      .field("status", &WebRun::Status)
      .field("output", &WebRun::Output)
      .field("messages", &WebRun::Messages);
  emscripten::function("calculate", &Calculate);
}
