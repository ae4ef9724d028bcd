#include "Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "recalc/Catalogue.h"
#include "recalc/ChannelRun.h"
#include "recalc/Exercises.h"
#include "recalc/Files.h"
#include "recalc/Notices.h"
#include "recalc/Steps.h"
#include "recalc/Export.h"
#include "recalc/Recalculation.h"
#include "recalc/Reception.h"
#include "recalc/SessionFile.h"
#include "recalc/TypedNumber.h"
#include "signal/BitInput.h"
#include "signal/LineCode.h"
#include "signal/RunError.h"

namespace torival {

namespace {

/**
 * The combo box text of a code given by short name or by text. An unknown one is passed on, so
 * that the recalculation falls back as the window does, and err says which code that gives.
 */
std::string CodeText(const std::string& given, Sequence sequence, std::ostream& err) {
  const std::optional<LineCode> named = LineCodeOfKey(given);
  const std::string text = named ? std::string(LineCodeText(*named)) : given;
  if (LineCodeOfText(text, sequence)) return text;
  const bool first = sequence == Sequence::First;
  const std::string_view fallback = LineCodeText(FallbackLineCode(sequence));
  err << "torival-cli: ";
  if (!first && text == LineCodeText(LineCode::Miller)) {
    err << "Miller is offered for sequence 1 only";
  } else {
    err << "unknown code '" << given << "'";
  }
  err << "; sequence " << (first ? 1 : 2) << " uses " << fallback << "\n";
  return given;
}

/** A path given on the command line, which is UTF-8 on every platform. */
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

/**
 * The sequence in a file: its text without a final line break, read as every edition reads one.
 * Reads no more than the longest sequence can take (four bytes a character, its mark and the line
 * break), so an endless file is refused as soon as that much has come.
 */
bool ReadSequence(const std::string& path, std::string& sequence, std::ostream& err) {
  constexpr std::size_t MostBytes = 4 * MaxSequenceLength + 3 + 2;
  try {
    sequence = TextOfFileBytes(ReadFileBytes(PathOf(path), MostBytes, FileKinds::StreamsToo));
  } catch (const SessionError& error) {
    err << "torival-cli: " << error.what() << "\n";
    return false;
  }
  sequence.resize(WithoutFinalLineBreak(sequence).size());
  return true;
}

/** CLI11's ExistingFile with the path read as UTF-8: CLI11's own asks the narrow API, which on
 *  Windows reads the ANSI code page and misses a Cyrillic file name. Its messages are CLI11's. */
const CLI::Validator ExistingFile(
    [](const std::string& path) -> std::string {
      std::error_code error;
      const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
      if (!std::filesystem::exists(status)) return "File does not exist: " + path;
      if (std::filesystem::is_directory(status)) return "File is actually a directory: " + path;
      return {};
    },
    "FILE");

/**
 * The arguments as CLI11 reads them. An option given an empty value with "=" (--seq2=) gets
 * its empty value as the next argument: CLI11 would otherwise take the argument after it, so
 * that "--seq2= --code2 ami" made "--code2" sequence 2.
 */
std::vector<std::string> WithEmptyValuesSpelledOut(const std::vector<std::string>& args) {
  std::vector<std::string> spelled;
  for (const std::string& arg : args) {
    if (arg.size() > 3 && arg.starts_with("--") && arg.back() == '=' &&
        arg.find('=') == arg.size() - 1) {
      spelled.push_back(arg.substr(0, arg.size() - 1));
      spelled.emplace_back();
    } else {
      spelled.push_back(arg);
    }
  }
  return spelled;
}

/** An option's number as a field reads it (a decimal point or comma, in any locale), or the
 *  option's refusal naming what it wanted. */
double NumberOption(const std::string& option, const std::string& typed, const char* wanted) {
  const std::optional<double> value = ReadTypedNumber(typed);
  if (!value) throw CLI::ValidationError(option + ": " + typed + " is not " + wanted);
  return *value;
}

/** --flip's positions: whole numbers, each once (a digit changed twice would be no change, and
 *  say nothing); one outside the form is said with the form's length, once it is known. */
std::vector<int> FlipPositions(const std::string& list) {
  std::vector<int> positions;
  std::size_t at = 0;
  for (bool more = true; more;) {
    const std::size_t comma = list.find(',', at);
    more = comma != std::string::npos;
    const std::string piece = list.substr(at, more ? comma - at : std::string::npos);
    at = comma + 1;
    int position = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), position);
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) {
      throw CLI::ValidationError("--flip: " + Fill(TextOf("cli.badFlip"), {{"position", piece}}));
    }
    if (std::find(positions.begin(), positions.end(), position) != positions.end()) {
      throw CLI::ValidationError("--flip: " + Fill(TextOf("cli.flipTwice"), {{"position", piece}}));
    }
    positions.push_back(position);
  }
  return positions;
}

/** Writes the output; whether all of it was written, and if not, says why. */
bool Written(std::ostream& out, std::ostream& err, const std::function<void()>& write) {
  errno = 0;
  write();
  out.flush();
  if (out) return true;
  err << "torival-cli: "
      << Fill(TextOf("cli.notWritten"), {{"reason", FileErrorReason(errno != 0 ? errno : EIO)}})
      << "\n";
  return false;
}

/** A sequence longer than a field of the window can hold is refused. */
bool FitsTheField(const std::string& sequence, int number, std::ostream& err) {
  if (sequence.size() <= MaxSequenceLength || CharacterCount(sequence) <= MaxSequenceLength) {
    return true;
  }
  err << "torival-cli: sequence " << number << " is longer than " << MaxSequenceLength
      << " characters, the most a sequence may have\n";
  return false;
}

}  // namespace

std::variant<CliOptions, int> ParseCommandLine(const std::vector<std::string>& args,
                                               std::ostream& out, std::ostream& err) {
  CLI::App app(
      "Computes what one recalculation of the window computes and prints it: the coded forms "
      "of sequence 1, the levels, the signal and the amplitude spectrum of both sequences.",
      "torival-cli");
  app.set_version_flag("--version", std::string("torival-cli ") + TORIVAL_VERSION,
                       "Print the version and exit");
  CliOptions options;
  RecalcInput& input = options.Input;
  // By default each sequence takes the code its field falls back to.
  input.Sequences[0].CodeText = KindOf(FallbackLineCode(Sequence::First)).Key;
  input.Sequences[1].CodeText = KindOf(FallbackLineCode(Sequence::Second)).Key;
  app.add_option("--seq1", input.Sequences[0].Text,
                 "Sequence 1 as typed into its field; left out, it is empty and both sequences "
                 "take the default pattern; 1 to 11 characters take the default pattern too")
      ->type_name("BITS");
  app.add_option("--seq2", input.Sequences[1].Text,
                 "Sequence 2 as typed into its field (may be empty)")
      ->type_name("BITS");
  // A command line holds no argument beyond 128 KiB, so long sequences come from files.
  app.add_option("--seq1-file", options.Sequences[0].File,
                 "Read sequence 1 from a file instead (one line; a final line break is dropped)")
      ->type_name("PATH")
      ->check(ExistingFile)
      ->excludes("--seq1");
  app.add_option("--seq2-file", options.Sequences[1].File, "Read sequence 2 from a file instead")
      ->type_name("PATH")
      ->check(ExistingFile)
      ->excludes("--seq2");
  app.add_option("--code1", input.Sequences[0].CodeText,
                 "Line code of sequence 1: " + LineCodeKeys(Sequence::First) +
                     ", or a combo box text (an unknown text gives Miller); default " +
                     input.Sequences[0].CodeText)
      ->type_name("CODE");
  app.add_option("--code2", input.Sequences[1].CodeText,
                 "Line code of sequence 2: " + LineCodeKeys(Sequence::Second) +
                     ", or a combo box text (an unknown text gives NRZ); default " +
                     input.Sequences[1].CodeText)
      ->type_name("CODE");
  std::array<std::string, 2> conventions;
  for (std::size_t i = 0; i < conventions.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    std::string names;
    for (const ConventionKind& kind : ConventionKinds()) {
      names += (names.empty() ? "" : ", ") + std::string(kind.Key) + "=" +
               std::string(kind.Values[0]) + "|" + std::string(kind.Values[1]);
    }
    app.add_option("--conventions" + n, conventions[i],
                   "The conventions sequence " + n + "'s code is sent by, as NAME=VALUE pairs " +
                       "separated by commas: " + names +
                       " (the first value of each is the default)")
        ->type_name("LIST");
  }
  std::string lang;
  app.add_option("--lang", lang,
                 "The language of the messages and texts: ru or en; by default LC_ALL, "
                 "LC_MESSAGES or LANG says (Russian unless English). JSON keys and CSV headers "
                 "stay as they are")
      ->type_name("LANG")
      ->check(CLI::IsMember({"ru", "en"}));
  app.add_flag(
      "--commas", input.Commas,
      "Show the coded forms as with \"" + std::string(TextOf("input.commas")) + "\" ticked");
  app.add_option("--format", options.Format,
                 "Output format: json (default) or csv; for --sheet, text (default) or markdown")
      ->check(CLI::IsMember({"json", "csv", "text", "markdown"}));
  std::string tables;
  for (const std::string_view table : CsvTables) {
    tables += (tables.empty()              ? ""
               : table == CsvTables.back() ? " or "
                                           : ", ") +
              std::string(table);
  }
  app.add_option("--what", options.What, "With --format csv, the table to print: " + tables)
      ->check(CLI::IsMember(std::vector<std::string>(CsvTables.begin(), CsvTables.end())));
  app.add_option("--session", options.Session,
                 "Read the inputs (sequences, codes, commas) from a session file (.torival); "
                 "--seq1, --seq2, --code1 and --code2 and their files override it")
      ->type_name("PATH")
      ->check(ExistingFile);
  app.add_flag_callback(
      "--theory",
      [&input = options.Input] {
        input.Sequences[0].Parts.Theory = input.Sequences[1].Parts.Theory = true;
      },
      "Add theory1 and theory2: at each frequency, the root-mean-square amplitude of a random "
      "sequence of the same length and code, and the band 90 % of one sequence's amplitudes lie "
      "in ([w, amplitude, low, high])");
  std::string propertyKeys;
  for (const SignalPropertyKind& kind : SignalPropertyKinds()) {
    propertyKeys += (propertyKeys.empty() ? "" : ", ") + std::string(kind.Key);
  }
  app.add_flag_callback(
      "--properties",
      [&input = options.Input] {
        input.Sequences[0].Parts.Properties = input.Sequences[1].Parts.Properties = true;
      },
      "Add properties1 and properties2: how each sequence's code is judged on its signal (" +
          propertyKeys + ")");

  std::vector<std::string> formKeys;
  for (const CodedFormKind& kind : CodedFormKinds()) formKeys.emplace_back(kind.Key);
  CLI::Option* receive =
      app.add_option("--receive", options.ReceiveForm,
                     "Add received: the coded form FORM of sequence 1 as its receiver decodes it, "
                     "after the changes --flip or --error-rate make (form, flipped, decoded, "
                     "errors, detected, corrected; positions from 1)")
          ->type_name("FORM")
          ->check(CLI::IsMember(formKeys));
  std::string flips;
  CLI::Option* flip =
      app.add_option("--flip", flips,
                     "Change the digits of the received form at these positions (from 1, as the "
                     "form is written without commas), e.g. 3,17")
          ->type_name("P1,P2,...")
          ->needs(receive);
  std::string errorRate;
  app.add_option("--error-rate", errorRate,
                 "Change each digit of the received form with this probability instead (0 to 1)")
      ->type_name("R")
      ->needs(receive)
      ->excludes(flip);
  std::string seed;
  app.add_option("--seed", seed,
                 "Seed of the random changes and of the channel's noise; the same seed gives the "
                 "same digits and the same noise in every edition (default 1)")
      ->type_name("N");
  std::string ebn0;
  std::string cutoff;
  app.add_option("--ebn0", ebn0,
                 "Add channel1 and channel2: both sequences through a channel with white "
                 "Gaussian noise at this Eb/N0 in dB (inf: none), decided by each code's "
                 "receiver (bits, bitErrors, ber, berTheory, violations, eyeOpening)")
      ->type_name("DB");
  app.add_option("--cutoff", cutoff,
                 "Limit the channel's band with a first-order low-pass at this -3 dB frequency, "
                 "in units of the bit rate (adds channel1 and channel2 too)")
      ->type_name("FC");

  std::vector<std::string> stepKeys = formKeys;
  stepKeys.insert(stepKeys.end(), {"line1", "line2"});
  app.add_option("--steps", options.Steps,
                 "Add steps: how KEY (a coded form of sequence 1, or line1/line2: a sequence's "
                 "line code) is made, a record per step (position from 1, rule, read, state "
                 "before and after, out); HDB3 and B8ZS add substitutions (bit, pulses B/V)")
      ->type_name("KEY")
      ->check(CLI::IsMember(stepKeys));

  std::string kinds;
  for (const ExerciseKind& kind : ExerciseKinds()) kinds += std::string(kind.Key) + ", ";
  kinds += AnyExerciseKey;
  CLI::Option* exercise =
      app.add_option("--exercise", options.Exercise,
                     "Add exercise: one exercise of this kind (" + kinds +
                         "), made from --seed, with its text, what it gives and its answer")
          ->type_name("KIND");
  app.add_option("--answer", options.Answer,
                 "With --exercise, check this answer, a JSON object shaped as the exercise's "
                 "answer (e.g. {\"position\": 5, \"data\": \"1011\"}), and add check: correct, "
                 "the wrong positions (from 1) and the fields with a mistake")
      ->type_name("JSON")
      ->needs(exercise);
  app.add_option(
         "--sheet", options.Sheet,
         "Print a sheet of N variants (seeds --seed, --seed + 1, ...) of --exercise's kind, "
         "or of every kind in turn, and then their answer key, as text or markdown")
      ->type_name("N")
      ->check(CLI::Range(1, LargestSheet));

  const std::string usage =
      "usage: torival-cli [--seq1 BITS | --seq1-file PATH] [--code1 CODE] "
      "[--seq2 BITS | --seq2-file PATH] [--code2 CODE] [--conventions1 LIST] "
      "[--conventions2 LIST] [--session PATH] [--commas] [--theory] "
      "[--properties] [--receive FORM [--flip P1,P2,... | --error-rate R]] "
      "[--ebn0 DB] [--cutoff FC] [--seed N] "
      "[--format json|csv] [--what WHAT] [--steps KEY] [--exercise KIND [--answer JSON]] "
      "[--sheet N [--format text|markdown]]\n";
  try {
    const std::vector<std::string> spelled = WithEmptyValuesSpelledOut(args);
    std::vector<std::string> reversed(spelled.rbegin(), spelled.rend());
    app.parse(reversed);
    // An empty value is no value: taken as absent, it would run something else than was asked.
    for (const char* option : {"--ebn0", "--cutoff", "--error-rate", "--answer", "--exercise",
                               "--seed", "--flip", "--receive", "--steps", "--session"}) {
      if (app.count(option) > 0 && app.get_option(option)->as<std::string>().empty()) {
        throw CLI::ValidationError(Fill(TextOf("cli.emptyValue"), {{"option", option}}));
      }
    }
    if (app.count("--seed") > 0) {
      const std::optional<std::uint64_t> read = ReadSeed(seed);
      if (!read) {
        throw CLI::ValidationError("--seed: " + Fill(TextOf("cli.badSeed"), {{"seed", seed}}));
      }
      options.Seed = *read;
      options.GivenSeed = true;
    }
    if (app.count("--flip") > 0) options.Flips = FlipPositions(flips);
    options.GivenEbN0 = app.count("--ebn0") > 0;
    options.GivenCutoff = app.count("--cutoff") > 0;
    const bool formatGiven = app.count("--format") > 0;
    if (options.Sheet > 0) {
      if (!formatGiven) options.Format = "text";
      if (options.Format != "text" && options.Format != "markdown") {
        throw CLI::ValidationError("--sheet needs --format text or markdown");
      }
    } else if (options.Format == "text" || options.Format == "markdown") {
      throw CLI::ValidationError("--format " + options.Format + " needs --sheet");
    }
    if (!options.Exercise.empty() && !MakeExercise(options.Exercise, 0)) {
      throw CLI::ValidationError(
          "--exercise: " +
          Fill(TextOf("exercise.unknown"), {{"kind", options.Exercise}, {"kinds", kinds}}));
    }
    if (options.Sheet > 0 && !options.Answer.empty()) {
      throw CLI::ValidationError("--answer cannot go with --sheet");
    }
    if (options.Format == "csv" && !options.Exercise.empty() && options.Sheet == 0) {
      throw CLI::ValidationError("--exercise needs --format json or --sheet");
    }
    if (options.Format == "csv" && options.What.empty()) {
      throw CLI::ValidationError("--format csv needs --what");
    }
    if (options.Format == "json" && !options.What.empty()) {
      throw CLI::ValidationError("--what needs --format csv");
    }
    if (options.Format == "csv" && !options.ReceiveForm.empty()) {
      throw CLI::ValidationError("--receive needs --format json");
    }
    if (options.Format == "csv" && !options.Steps.empty()) {
      throw CLI::ValidationError("--steps needs --format json");
    }
    if (!errorRate.empty()) {
      options.ErrorRate = NumberOption("--error-rate", errorRate, "a number");
      if (const std::optional<std::string> notice = ErrorRateNotice(*options.ErrorRate)) {
        throw CLI::ValidationError("--error-rate: " + *notice);
      }
    }
    if (!ebn0.empty() || !cutoff.empty() || IsChannelTable(options.What)) {
      ChannelSettings channel;
      channel.Seed = options.Seed;
      if (!ebn0.empty() && ebn0 != "inf") {
        channel.EbN0Db = NumberOption("--ebn0", ebn0, "a number of dB nor inf");
      }
      if (const std::optional<std::string> notice = EbN0Notice(channel.EbN0Db)) {
        throw CLI::ValidationError("--ebn0: " + *notice);
      }
      if (!cutoff.empty()) {
        channel.Cutoff = NumberOption("--cutoff", cutoff, "a number");
        if (const std::optional<std::string> notice = CutoffNotice(*channel.Cutoff)) {
          throw CLI::ValidationError("--cutoff: " + *notice);
        }
      }
      options.Channel = channel;
    }
    for (std::size_t i = 0; i < options.Sequences.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      options.Sequences[i].GivenBits =
          app.count("--seq" + n) + app.count("--seq" + n + "-file") > 0;
      options.Sequences[i].GivenCode = app.count("--code" + n) > 0;
      options.Sequences[i].GivenConventions = app.count("--conventions" + n) > 0;
      try {
        input.Sequences[i].Rules = ConventionsOfList(conventions[i]);
      } catch (const RunError& error) {
        throw CLI::ValidationError("--conventions" + n + ": " + error.what());
      }
    }
  } catch (const CLI::CallForHelp&) {
    return Written(out, err, [&] { out << app.help(); }) ? 0 : FailureStatus;
  } catch (const CLI::CallForVersion&) {
    return Written(out, err, [&] { out << app.version() << "\n"; }) ? 0 : FailureStatus;
  } catch (const CLI::ParseError& error) {
    err << usage << "torival-cli: " << error.what() << "\n";
    return UsageStatus;
  }
  return options;
}

namespace {

/** The JSON members --steps adds: a coded form's steps over sequence 1, or a sequence's line
 *  code's, with HDB3's and B8ZS's substitutions. */
std::string StepsMembers(const std::string& key, const RecalcResult& result) {
  if (const std::optional<std::size_t> form = CodedFormIndex(key)) {
    return ",\"steps\":" + StepsJson(FormSteps(result.Sequences[0].Text, CodedFormKinds()[*form]));
  }
  const SequenceResult& sequence = result.Sequences[key == "line1" ? 0 : 1];
  const std::vector<CodingStep> steps =
      LineSteps(sequence.Text, sequence.Coding(), sequence.MarkSumBefore);
  std::string members = ",\"steps\":" + StepsJson(steps);
  const std::optional<TokenMachine> machine = TokenMachineOf(sequence.Coding());
  if (machine && machine->Substitutes) {
    members += ",\"substitutions\":" + SubstitutionsJson(SubstitutionsOf(steps));
  }
  return members;
}

/** The command itself; RunCli turns a lack of memory or threads into a message. */
int RunUnguarded(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 SweepProgress* progress) {
  std::variant<CliOptions, int> parsed = ParseCommandLine(args, out, err);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  CliOptions& options = std::get<CliOptions>(parsed);
  RecalcInput& input = options.Input;
  input.Progress = progress;

  if (!options.Session.empty()) {
    try {
      const SessionState session =
          ReadSessionFile(std::u8string(options.Session.begin(), options.Session.end()));
      for (std::size_t i = 0; i < options.Sequences.size(); ++i) {
        if (!options.Sequences[i].GivenBits) input.Sequences[i].Text = session.Sequences[i].Text;
        if (!options.Sequences[i].GivenCode)
          input.Sequences[i].CodeText = KindOf(session.Sequences[i].Code).Key;
        if (!options.Sequences[i].GivenConventions)
          input.Sequences[i].Rules = session.Sequences[i].Rules;
      }
      input.Commas = input.Commas || session.Commas;
      // A channel the session shows passes both sequences, as the window and the page pass
      // them; what the command line gives of it wins.
      if (session.ChannelShown) {
        const ChannelReading reading = ReadChannelForm(session.Channel);
        if (!reading.Settings) {
          err << "torival-cli: " << FileNotice(options.Session, reading.Notice) << "\n";
          return UsageStatus;
        }
        ChannelSettings channel = *reading.Settings;
        if (options.Channel) {
          if (options.GivenEbN0) channel.EbN0Db = options.Channel->EbN0Db;
          if (options.GivenCutoff) channel.Cutoff = options.Channel->Cutoff;
        }
        if (options.GivenSeed) channel.Seed = options.Seed;
        options.Channel = channel;
      }
    } catch (const SessionError& error) {
      err << "torival-cli: " << error.what() << "\n";
      return UsageStatus;
    }
  }
  if (options.Sheet > 0) {
    // Variants numbered by their seeds; without a kind, every kind in turn; set by sequence 1's
    // conventions, a session's among them.
    const std::string sheet = ExerciseSheet(SheetExercises(options.Exercise, options.Seed, options.Sheet,
                                        input.Sequences[0].Rules),
                         options.Format == "markdown");
    return Written(out, err, [&] { out << sheet; }) ? 0 : FailureStatus;
  }
  // The JSON's members beyond the recalculation's. The exercise (set by sequence 1's conventions,
  // a session's among them) and the check of an answer come before any work: a malformed answer
  // is refused.
  std::string extraMembers;
  if (!options.Exercise.empty()) {
    const Exercise exercise =
        *MakeExercise(options.Exercise, options.Seed, input.Sequences[0].Rules);
    extraMembers = ",\"exercise\":" + ExerciseJson(exercise);
    if (!options.Answer.empty()) {
      try {
        const ExerciseCheck check = CheckExercise(exercise, ParseExerciseAnswer(options.Answer));
        extraMembers += ",\"check\":" + ExerciseCheckJson(check);
      } catch (const ExerciseAnswerError& error) {
        err << "torival-cli: --answer: " << error.what() << "\n";
        return UsageStatus;
      }
    }
  }

  for (std::size_t i = 0; i < options.Sequences.size(); ++i) {
    const std::string& file = options.Sequences[i].File;
    if (!file.empty() && !ReadSequence(file, input.Sequences[i].Text, err)) return UsageStatus;
  }
  for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
    if (!FitsTheField(input.Sequences[i].Text, static_cast<int>(i + 1), err)) return UsageStatus;
  }
  if (options.Format == "csv") {
    // A table of one signal or spectrum needs none of the others.
    AskForTable(input, options.What);
  }
  input.Sequences[0].CodeText = CodeText(input.Sequences[0].CodeText, Sequence::First, err);
  input.Sequences[1].CodeText = CodeText(input.Sequences[1].CodeText, Sequence::Second, err);
  RecalcResult result;
  try {
    result = Recalculate(input);
  } catch (const RunError& error) {
    err << error.what() << "\n";
    return UsageStatus;
  }
  if (result.Sequence1WasShort) err << ShortSequenceMessage << "\n";

  if (!options.Steps.empty()) {
    try {
      extraMembers += StepsMembers(options.Steps, result);
    } catch (const RunError& error) {
      err << "torival-cli: --steps " << options.Steps << ": " << error.what() << "\n";
      return UsageStatus;
    }
  }

  std::optional<Reception> received;
  if (!options.ReceiveForm.empty()) {
    // The option's check has let through keys of the catalogue only.
    const std::size_t index = *CodedFormIndex(options.ReceiveForm);
    const CodedFormKind& kind = CodedFormKinds()[index];
    const std::string& form = result.Pages[index].Plain;
    // A form that carries nothing has nothing to receive, as the strip says, rather than every
    // bit of sequence 1 lost.
    if (form.empty()) {
      err << "torival-cli: --receive " << options.ReceiveForm << ": "
          << TextOf("reception.nothingSent") << "\n";
      return UsageStatus;
    }
    const std::vector<int> flips = options.ErrorRate
                                       ? RandomFlips(form.size(), *options.ErrorRate, options.Seed)
                                       : options.Flips;
    if (const std::optional<std::string> notice = FlipsOutsideNotice(flips, form.size())) {
      err << "torival-cli: --flip: " << *notice << "\n";
      return UsageStatus;
    }
    received = Receive(kind, result.Sequences[0].Text, form, flips);
  }

  const std::vector<Channel> channels =
      options.Channel ? ThroughChannel(SentSequences(result), *options.Channel)
                      : std::vector<Channel>{};

  return Written(out, err,
                 [&] {
                   if (options.Format == "json") {
                     WriteJson(out, result, received ? &*received : nullptr, channels, extraMembers);
                   } else {
                     WriteCsv(out, result, options.What, channels);
                   }
                 })
             ? 0
             : FailureStatus;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           SweepProgress* progress, Language language) {
  // --lang decides before anything is said, the help's texts among them; the parser checks it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view value;
    if (args[i] == "--lang" && i + 1 < args.size()) value = args[i + 1];
    if (args[i].rfind("--lang=", 0) == 0) value = std::string_view(args[i]).substr(7);
    if (const std::optional<Language> asked = LanguageOfCode(value); asked && value.size() == 2) {
      language = *asked;
    }
  }
  SetLanguage(language);
  try {
    return RunUnguarded(args, out, err, progress);
  } catch (const std::bad_alloc&) {
    err << "torival-cli: not enough memory for this calculation\n";
  } catch (const std::system_error& error) {
    err << "torival-cli: " << error.what() << "\n";
  }
  return FailureStatus;
}

}  // namespace torival
