#pragma once

// torival-cli: one recalculation from the command line, printed as JSON or CSV.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "recalc/ClassTests.h"
#include "recalc/MoodleQuiz.h"
#include "recalc/Export.h"
#include "recalc/Recalculation.h"
#include "signal/Channel.h"

#include "texts/Texts.h"

namespace torival {

/** Exit status of bad input and of a wrong command line. */
inline constexpr int UsageStatus = 2;

/** Exit status when the output could not be written or the machine ran out of a resource
 *  (memory, threads). */
inline constexpr int FailureStatus = 1;

/** What a command line says of one sequence beyond its bits and code, which go to the input. */
struct CliSequence {
  std::string File;  ///< --seq1-file or --seq2-file; empty when not given
  /** --code1 or --code2 as given: a key, a combo box text or another name of a code. */
  std::string Code;
  /** Whether the command line sets its bits (or their file) and its code: they override a
   *  session's. */
  bool GivenBits = false;
  bool GivenCode = false;
  bool GivenConventions = false;
};

/** What a command line asks for, before any file is read. */
struct CliOptions {
  RecalcInput Input;  ///< the codes resolved from Sequences' as given once a session is read
  std::array<CliSequence, 2> Sequences;
  std::string Format = "json";
  std::string What;         ///< the CSV table; empty with JSON
  std::string Session;      ///< --session; empty when not given
  std::string ReceiveForm;  ///< --receive: the key of the coded form to receive; empty when not
  std::vector<int> Flips;   ///< --flip: positions of that form to change, from 1
  std::optional<double> ErrorRate;  ///< --error-rate: changes drawn at random instead
  std::uint64_t Seed = 1;  ///< --seed: what the random changes and the noise are drawn from
  /** --ebn0 and --cutoff: both sequences through a channel with these settings (and the seed);
   *  none when neither is given and no channel table is asked for. */
  std::optional<ChannelSettings> Channel;
  /** Which of the channel's settings the command line gives: they override a session's. */
  bool GivenEbN0 = false;
  bool GivenCutoff = false;
  bool GivenSeed = false;
  std::string Exercise;  ///< --exercise: a kind's key or "any"; empty when not given
  std::string Answer;    ///< --answer: the learner's answer as JSON; empty when not given
  int Sheet = 0;         ///< --sheet: how many variants to print; 0 for no sheet
  std::string Steps;     ///< --steps: a coded form's key, line1 or line2; empty when not given
  std::string Test;      ///< --test: what a class's test asks; empty when not given
  std::string Roster;    ///< --roster: the learners' CSV
  std::string Secret;    ///< --secret
  std::string SecretFile;  ///< --secret-file
  std::string Codes;     ///< --codes: the codes a test draws from; empty for all
  std::string Learner;   ///< --learner: one learner's test of the roster's
  bool Key = false;      ///< --key: the teacher's version
  std::vector<std::string> Grade;  ///< --grade: answer files and tables typed from paper
  std::string Output;    ///< --output: written through a temporary file and a rename
  std::string Page;      ///< --page: the page's address the learners' links open
  std::vector<LineCode> Compare;  ///< --compare: sequence 1 under each of these codes
  bool Report = false;   ///< --report: the lab report as PDF
  bool Symbols = false;  ///< --symbols: each signal as its code's symbols too
  ReportHead Head;       ///< --name, --group, --task: over a session's
  std::array<bool, 3> GivenHead{};
};

/** What an edition paints as a raster picture, a PNG's bytes: the Linux torival-cli a question
 *  bank's signals through Qt; the Windows one nothing, and its bank goes without pictures. */
using SignalPainting = std::string (*)(const QuestionSignal& signal);

/**
 * Parses a command line (without the program name). Returns the options, or the status the
 * command ends with here: 0 after the help on out, UsageStatus after the usage and the error on
 * err (nothing on out).
 */
std::variant<CliOptions, int> ParseCommandLine(const std::vector<std::string>& args,
                                               std::ostream& out, std::ostream& err);

/**
 * Runs the command with its arguments (without the program name). Output goes to out; messages,
 * errors and usage to err. Returns the exit status: 0; UsageStatus with nothing on out; or
 * FailureStatus, after which out may hold part of the output. A progress, when given, follows
 * the spectra's sweeps.
 */
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           SweepProgress* progress = nullptr, Language language = Language::Russian,
           SignalPainting pictures = nullptr);

}  // namespace torival
