#include "Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "recalc/Catalogue.h"
#include "recalc/ChannelRun.h"
#include "recalc/Exercises.h"
#include "recalc/MoodleQuiz.h"
#include "recalc/Files.h"
#include "recalc/Notices.h"
#include "recalc/Pens.h"
#include "recalc/Steps.h"
#include "recalc/Export.h"
#include "recalc/Recalculation.h"
#include "recalc/Reception.h"
#include "recalc/SessionFile.h"
#include "recalc/TypedNumber.h"
#include "tool/PaperSheets.h"
#include "tool/ReportPaper.h"
#include "signal/BitInput.h"
#include "signal/LineCode.h"
#include "signal/RunError.h"

namespace torival {

namespace {

/**
 * The code given by its short name, its combo box text or another name. An unknown one takes the
 * fallback, as the window's box does, and err says which code that gives.
 */
LineCode CodeOfOption(const std::string& given, Sequence sequence, std::ostream& err) {
  const std::optional<LineCode> named = LineCodeOfKey(given);
  const std::string text = named ? std::string(LineCodeText(*named)) : given;
  if (const std::optional<LineCode> code = LineCodeOfText(text, sequence)) return *code;
  const bool first = sequence == Sequence::First;
  const std::string fallback(LineCodeText(FallbackLineCode(sequence)));
  // A code of sequence 1's box alone (Miller's), asked of sequence 2.
  const std::optional<LineCode> firstOnly = first ? std::nullopt : LineCodeOfText(text, Sequence::First);
  err << "torival-cli: "
      << (firstOnly.has_value()
              ? Fill(TextOf("cli.millerFirstOnly"), {{"fallback", fallback}})
              : Fill(TextOf("cli.unknownCode"), {{"code", given},
                                                 {"sequence", first ? "1" : "2"},
                                                 {"fallback", fallback}}))
      << "\n";
  return FallbackLineCode(sequence);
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

/** Whether a path names an existing file, read as UTF-8 (CLI11's own check asks the narrow API,
 *  which on Windows reads the ANSI code page and misses a Cyrillic file name); the refusal, in
 *  the learner's language, when not. */
void CheckExistingFile(const char* option, const std::string& path) {
  if (path.empty()) return;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
  if (!std::filesystem::exists(status)) {
    throw CLI::ValidationError(Fill(TextOf("cli.noFile"), {{"option", option}, {"path", path}}));
  }
  if (std::filesystem::is_directory(status)) {
    throw CLI::ValidationError(Fill(TextOf("cli.isFolder"), {{"option", option}, {"path", path}}));
  }
}

/** A value that must be one of `choices`, or its refusal. */
void CheckOneOf(const char* option, const std::string& value, const std::vector<std::string>& choices) {
  if (value.empty() || std::find(choices.begin(), choices.end(), value) != choices.end()) return;
  std::string list;
  for (const std::string& choice : choices) list += (list.empty() ? "" : ", ") + choice;
  throw CLI::ValidationError(
      Fill(TextOf("cli.notIn"), {{"option", option}, {"value", value}, {"choices", list}}));
}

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
double NumberOption(const std::string& option, const std::string& typed, Text wanted) {
  const std::optional<double> value = ReadTypedNumber(typed);
  if (!value) throw CLI::ValidationError(Fill(wanted, {{"option", option}, {"value", typed}}));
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
  err << "torival-cli: "
      << Fill(TextOf("cli.tooLong"), {{"sequence", std::to_string(number)},
                                      {"limit", std::to_string(MaxSequenceLength)}})
      << "\n";
  return false;
}

}  // namespace

std::variant<CliOptions, int> ParseCommandLine(const std::vector<std::string>& args,
                                               std::ostream& out, std::ostream& err) {
  CLI::App app(std::string(TextOf("cli.description")), "torival-cli");
  // CLI11's own words of the help, in the learner's language too.
  const auto formatter = std::make_shared<CLI::Formatter>();
  formatter->label("Usage", std::string(TextOf("cli.label.usage")));
  formatter->label("OPTIONS", std::string(TextOf("cli.label.options")));
  app.formatter(formatter);
  app.option_defaults()->group(std::string(TextOf("cli.label.group")));
  app.set_help_flag("-h,--help", std::string(TextOf("cli.option.help")));
  app.set_version_flag("--version", std::string("torival-cli ") + TORIVAL_VERSION,
                       std::string(TextOf("cli.option.version")));
  CliOptions options;
  RecalcInput& input = options.Input;
  // By default each sequence takes the code its field falls back to.
  options.Sequences[0].Code = DefinitionOf(FallbackLineCode(Sequence::First)).Key;
  options.Sequences[1].Code = DefinitionOf(FallbackLineCode(Sequence::Second)).Key;
  app.add_option("--seq1", input.Sequences[0].Text, std::string(TextOf("cli.option.seq1")))
      ->type_name("BITS");
  app.add_option("--seq2", input.Sequences[1].Text, std::string(TextOf("cli.option.seq2")))
      ->type_name("BITS");
  // A command line holds no argument beyond 128 KiB, so long sequences come from files.
  app.add_option("--seq1-file", options.Sequences[0].File, std::string(TextOf("cli.option.seq1File")))
      ->type_name("PATH");
  app.add_option("--seq2-file", options.Sequences[1].File, std::string(TextOf("cli.option.seq2File")))
      ->type_name("PATH");
  for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
    const Sequence sequence = SequenceAt(i);
    app.add_option("--code" + std::to_string(i + 1), options.Sequences[i].Code,
                   Fill(TextOf("cli.option.code"),
                        {{"sequence", std::to_string(i + 1)},
                         {"keys", LineCodeKeys(sequence)},
                         {"fallback", LineCodeText(FallbackLineCode(sequence))},
                         {"default", options.Sequences[i].Code}}))
        ->type_name("CODE");
  }
  std::array<std::string, 2> conventions;
  for (std::size_t i = 0; i < conventions.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    std::string names;
    for (const ConventionKind& kind : ConventionKinds()) {
      names += (names.empty() ? "" : ", ") + std::string(kind.Key) + "=" +
               std::string(kind.Values[0]) + "|" + std::string(kind.Values[1]);
    }
    app.add_option("--conventions" + n, conventions[i],
                   Fill(TextOf("cli.option.conventions"), {{"sequence", n}, {"names", names}}))
        ->type_name("LIST");
  }
  std::string lang;
  app.add_option("--lang", lang, std::string(TextOf("cli.option.lang")))->type_name("ru|en");
  app.add_flag("--commas", input.Commas,
               Fill(TextOf("cli.option.commas"), {{"commas", TextOf("input.commas")}}));
  app.add_option("--format", options.Format, std::string(TextOf("cli.option.format")))
      ->type_name("json|csv|text|markdown");
  std::string tables;
  for (const std::string_view table : CsvTables) {
    tables += (tables.empty() ? "" : ", ") + std::string(table);
  }
  app.add_option("--what", options.What, Fill(TextOf("cli.option.what"), {{"tables", tables}}))
      ->type_name("TABLE");
  app.add_option("--session", options.Session, std::string(TextOf("cli.option.session")))
      ->type_name("PATH");
  app.add_flag_callback(
      "--theory",
      [&input = options.Input] {
        input.Sequences[0].Parts.Theory = input.Sequences[1].Parts.Theory = true;
      },
      std::string(TextOf("cli.option.theory")));
  std::string propertyKeys;
  for (const SignalPropertyKind& kind : SignalPropertyKinds()) {
    propertyKeys += (propertyKeys.empty() ? "" : ", ") + std::string(kind.Key);
  }
  app.add_flag_callback(
      "--properties",
      [&input = options.Input] {
        input.Sequences[0].Parts.Properties = input.Sequences[1].Parts.Properties = true;
      },
      Fill(TextOf("cli.option.properties"), {{"keys", propertyKeys}}));

  std::vector<std::string> formKeys;
  for (const CodedFormKind& kind : CodedFormKinds()) formKeys.emplace_back(kind.Key);
  app.add_option("--receive", options.ReceiveForm, std::string(TextOf("cli.option.receive")))
      ->type_name("FORM");
  std::string flips;
  app.add_option("--flip", flips, std::string(TextOf("cli.option.flip")))->type_name("P1,P2,...");
  std::string errorRate;
  app.add_option("--error-rate", errorRate, std::string(TextOf("cli.option.errorRate")))
      ->type_name("R");
  std::string seed;
  app.add_option("--seed", seed, std::string(TextOf("cli.option.seed")))->type_name("N");
  std::string ebn0;
  std::string cutoff;
  app.add_option("--ebn0", ebn0, std::string(TextOf("cli.option.ebn0")))->type_name("DB");
  app.add_option("--cutoff", cutoff, std::string(TextOf("cli.option.cutoff")))->type_name("FC");

  std::vector<std::string> stepKeys = formKeys;
  stepKeys.insert(stepKeys.end(), {"line1", "line2"});
  app.add_option("--steps", options.Steps, std::string(TextOf("cli.option.steps")))->type_name("KEY");

  std::string kinds;
  for (const ExerciseKind& kind : ExerciseKinds()) kinds += std::string(kind.Key) + ", ";
  kinds += AnyExerciseKey;
  app.add_option("--exercise", options.Exercise,
                 Fill(TextOf("cli.option.exercise"), {{"kinds", kinds}}))
      ->type_name("KIND");
  app.add_option("--answer", options.Answer, std::string(TextOf("cli.option.answer")))
      ->type_name("JSON");
  std::string sheet;
  app.add_option("--sheet", sheet,
                 Fill(TextOf("cli.option.sheet"), {{"most", std::to_string(LargestSheet)}}))
      ->type_name("N");

  app.add_option("--test", options.Test, std::string(TextOf("cli.option.test")))->type_name("PLAN");
  app.add_option("--roster", options.Roster, std::string(TextOf("cli.option.roster")))->type_name("PATH");
  app.add_option("--secret", options.Secret, std::string(TextOf("cli.option.secret")))->type_name("TEXT");
  app.add_option("--secret-file", options.SecretFile, std::string(TextOf("cli.option.secretFile")))
      ->type_name("PATH");
  app.add_option("--codes", options.Codes, std::string(TextOf("cli.option.codes")))->type_name("LIST");
  app.add_option("--learner", options.Learner, std::string(TextOf("cli.option.learner")))->type_name("ID");
  app.add_flag("--key", options.Key, std::string(TextOf("cli.option.key")));
  app.add_option("--grade", options.Grade, std::string(TextOf("cli.option.grade")))->type_name("FILES");
  app.add_option("--output", options.Output, std::string(TextOf("cli.option.output")))->type_name("PATH");
  app.add_option("--page", options.Page, std::string(TextOf("cli.option.page")))->type_name("URL");
  app.add_flag("--report", options.Report, std::string(TextOf("cli.option.report")));
  app.add_flag("--symbols", options.Symbols, std::string(TextOf("cli.option.symbols")));
  app.add_option("--name", options.Head.Name, std::string(TextOf("cli.option.name")))->type_name("TEXT");
  app.add_option("--group", options.Head.Group, std::string(TextOf("cli.option.group")))->type_name("TEXT");
  app.add_option("--task", options.Head.Task, std::string(TextOf("cli.option.task")))->type_name("TEXT");
  std::string compare;
  app.add_option("--compare", compare,
                 Fill(TextOf("cli.option.compare"), {{"most", std::to_string(MostComparedCodes)}}))
      ->type_name("CODES");

  const std::string usage =
      std::string(TextOf("cli.usage")) +
      "torival-cli [--seq1 BITS | --seq1-file PATH] [--code1 CODE] "
      "[--seq2 BITS | --seq2-file PATH] [--code2 CODE] [--conventions1 LIST] "
      "[--conventions2 LIST] [--session PATH] [--commas] [--theory] "
      "[--properties] [--symbols] [--receive FORM [--flip P1,P2,... | --error-rate R]] "
      "[--ebn0 DB] [--cutoff FC] [--seed N] "
      "[--format json|csv] [--what TABLE] [--steps KEY] [--exercise KIND [--answer JSON]] "
      "[--sheet N [--format text|markdown | --format moodle [--page URL]]] "
      "[--test PLAN --roster PATH (--secret TEXT | --secret-file PATH) [--codes LIST] "
      "[--learner ID] [--key] [--format json|markdown|pdf|test | --format links --page URL] "
      "[--grade FILES [--format json|csv|pdf]]] "
      "[--compare CODES] [--report --output PATH [--name TEXT] [--group TEXT] [--task TEXT]] "
      "[--output PATH] [--lang ru|en]\n";
  try {
    const std::vector<std::string> spelled = WithEmptyValuesSpelledOut(args);
    std::vector<std::string> reversed(spelled.rbegin(), spelled.rend());
    app.parse(reversed);
    // An empty value is no value: taken as absent, it would run something else than was asked.
    for (const char* option : {"--ebn0", "--cutoff", "--error-rate", "--answer", "--exercise",
                               "--seed", "--flip", "--receive", "--steps", "--session", "--test",
                               "--roster", "--secret", "--secret-file", "--codes", "--learner",
                               "--output", "--page", "--compare"}) {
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
    // What goes together and what does not, and the values some options take, said here in the
    // learner's language rather than by the parser in its own.
    const auto given = [&app](const char* option) { return app.count(option) > 0; };
    for (const auto& [option, other] : {std::pair{"--seq1", "--seq1-file"}, std::pair{"--seq2", "--seq2-file"},
                                        std::pair{"--flip", "--error-rate"}, std::pair{"--answer", "--sheet"},
                                        std::pair{"--secret", "--secret-file"}, std::pair{"--test", "--exercise"},
                                        std::pair{"--test", "--sheet"}, std::pair{"--grade", "--key"},
                                        std::pair{"--grade", "--learner"}}) {
      if (given(option) && given(other)) {
        throw CLI::ValidationError(Fill(TextOf("cli.excludes"), {{"option", option}, {"other", other}}));
      }
    }
    for (const auto& [option, other] : {std::pair{"--flip", "--receive"}, std::pair{"--error-rate", "--receive"},
                                        std::pair{"--answer", "--exercise"}, std::pair{"--roster", "--test"},
                                        std::pair{"--secret", "--test"}, std::pair{"--secret-file", "--test"},
                                        std::pair{"--codes", "--test"}, std::pair{"--learner", "--test"},
                                        std::pair{"--key", "--test"}, std::pair{"--grade", "--test"},
                                        std::pair{"--test", "--roster"}, }) {
      if (given(option) && !given(other)) {
        throw CLI::ValidationError(Fill(TextOf("cli.needs"), {{"option", option}, {"other", other}}));
      }
    }
    CheckOneOf("--lang", lang, {"ru", "en"});
    CheckOneOf("--format", options.Format, {"json", "csv", "text", "markdown", "pdf", "test", "links", "moodle"});
    CheckOneOf("--what", options.What, std::vector<std::string>(CsvTables.begin(), CsvTables.end()));
    CheckOneOf("--receive", options.ReceiveForm, formKeys);
    CheckOneOf("--steps", options.Steps, stepKeys);
    CheckExistingFile("--seq1-file", options.Sequences[0].File);
    CheckExistingFile("--seq2-file", options.Sequences[1].File);
    CheckExistingFile("--session", options.Session);
    CheckExistingFile("--roster", options.Roster);
    CheckExistingFile("--secret-file", options.SecretFile);
    for (const std::string& file : options.Grade) CheckExistingFile("--grade", file);
    if (given("--test") && !given("--secret") && !given("--secret-file")) {
      throw CLI::ValidationError(Fill(TextOf("cli.needs"), {{"option", "--test"}, {"other", "--secret | --secret-file"}}));
    }
    if (given("--sheet")) {
      const auto [end, error] = std::from_chars(sheet.data(), sheet.data() + sheet.size(), options.Sheet);
      if (sheet.empty() || error != std::errc() || end != sheet.data() + sheet.size() ||
          options.Sheet < 1 || options.Sheet > LargestSheet) {
        throw CLI::ValidationError(Fill(TextOf("cli.sheetRange"),
                                        {{"value", sheet}, {"most", std::to_string(LargestSheet)}}));
      }
    }
    const bool formatGiven = given("--format");
    const auto needs = [](std::string option, std::string other) {
      return CLI::ValidationError(Fill(TextOf("cli.needs"), {{"option", option}, {"other", other}}));
    };
    if (!options.Test.empty()) {
      const std::vector<std::string> formats =
          !options.Grade.empty() ? std::vector<std::string>{"json", "csv", "pdf"}
          : options.Key          ? std::vector<std::string>{"json", "markdown", "pdf"}
                                 : std::vector<std::string>{"json", "markdown", "pdf", "test", "links", "moodle"};
      if (std::find(formats.begin(), formats.end(), options.Format) == formats.end()) {
        std::string list;
        for (const std::string& format : formats) list += (list.empty() ? "" : " | ") + format;
        throw needs(!options.Grade.empty() ? "--grade" : options.Key ? "--key" : "--test",
                    "--format " + list);
      }
      if (options.Format == "pdf" && options.Output.empty()) throw needs("--format pdf", "--output");
      if ((options.Format == "links") != !options.Page.empty()) {
        throw options.Page.empty() ? needs("--format links", "--page") : needs("--page", "--format links");
      }
    } else if (options.Format == "pdf" || options.Format == "test" || options.Format == "links" ||
               (options.Format == "moodle" && options.Sheet == 0)) {
      throw needs("--format " + options.Format, "--test");
    } else if (options.Sheet > 0) {
      if (!formatGiven) options.Format = "text";
      if (options.Format != "text" && options.Format != "markdown" && options.Format != "moodle") {
        throw needs("--sheet", "--format text | markdown | moodle");
      }
    } else if (options.Format == "text" || options.Format == "markdown") {
      throw needs("--format " + options.Format, "--sheet");
    }
    // A sheet's bank links each variant to the page; a test's bank never, which would give its
    // seeds away.
    if (!options.Page.empty() && options.Test.empty() && options.Format != "moodle") {
      throw needs("--page", "--format links | moodle");
    }
    if (!options.Exercise.empty() && !MakeExercise(options.Exercise, 0)) {
      throw CLI::ValidationError(
          "--exercise: " +
          Fill(TextOf("exercise.unknown"), {{"kind", options.Exercise}, {"kinds", kinds}}));
    }
    if (options.Format == "csv" && !options.Exercise.empty() && options.Sheet == 0) {
      throw needs("--exercise", "--format json | --sheet");
    }
    if (options.Format == "csv" && options.What.empty() && options.Grade.empty()) {
      throw needs("--format csv", "--what");
    }
    if (options.Format == "json" && !options.What.empty()) throw needs("--what", "--format csv");
    if (options.Format == "csv" && !options.ReceiveForm.empty()) {
      throw needs("--receive", "--format json");
    }
    if (options.Format == "csv" && !options.Steps.empty()) throw needs("--steps", "--format json");
    if (options.Format == "csv" && options.Symbols) throw needs("--symbols", "--format json");
    options.GivenHead = {given("--name"), given("--group"), given("--task")};
    for (const char* head : {"--name", "--group", "--task"}) {
      if (given(head) && !options.Report) throw needs(head, "--report");
    }
    if (options.Report) {
      if (options.Output.empty()) throw needs("--report", "--output");
      for (const char* other : {"--test", "--sheet", "--exercise", "--steps", "--receive", "--what"}) {
        if (given(other)) {
          throw CLI::ValidationError(Fill(TextOf("cli.excludes"), {{"option", "--report"}, {"other", other}}));
        }
      }
      for (const std::string* field : {&options.Head.Name, &options.Head.Group, &options.Head.Task}) {
        if (CharacterCount(*field) > LargestReportField) {
          throw CLI::ValidationError(Fill(TextOf("cli.headTooLong"), {{"most", std::to_string(LargestReportField)}}));
        }
      }
    }
    if (given("--compare")) {
      if (options.Format != "json") throw needs("--compare", "--format json");
      // Codes by key or by name, each once, as sequence 1 is offered them.
      for (const std::string& item : [&compare] {
             std::vector<std::string> items;
             std::size_t at = 0;
             for (std::size_t comma = compare.find(','); ; comma = compare.find(',', at)) {
               items.push_back(compare.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
               if (comma == std::string::npos) break;
               at = comma + 1;
             }
             return items;
           }()) {
        const std::optional<LineCode> code =
            LineCodeOfKey(item) ? LineCodeOfKey(item) : LineCodeOfText(item, Sequence::First);
        if (!code || std::find(options.Compare.begin(), options.Compare.end(), *code) != options.Compare.end()) {
          throw CLI::ValidationError("--compare: " + Fill(TextOf("cli.badCompare"),
                                                          {{"code", item}, {"keys", LineCodeKeys(Sequence::First)}}));
        }
        options.Compare.push_back(*code);
      }
      if (options.Compare.size() > MostComparedCodes) {
        throw CLI::ValidationError("--compare: " + Fill(TextOf("cli.manyCompared"),
                                                        {{"most", std::to_string(MostComparedCodes)}}));
      }
    }
    if (!errorRate.empty()) {
      options.ErrorRate = NumberOption("--error-rate", errorRate, TextOf("cli.notANumber"));
      if (const std::optional<std::string> notice = ErrorRateNotice(*options.ErrorRate)) {
        throw CLI::ValidationError("--error-rate: " + *notice);
      }
    }
    if (!ebn0.empty() || !cutoff.empty() || IsChannelTable(options.What)) {
      ChannelSettings channel;
      channel.Seed = options.Seed;
      if (!ebn0.empty() && ebn0 != "inf") {
        channel.EbN0Db = NumberOption("--ebn0", ebn0, TextOf("cli.notDecibels"));
      }
      if (const std::optional<std::string> notice = EbN0Notice(channel.EbN0Db)) {
        throw CLI::ValidationError("--ebn0: " + *notice);
      }
      if (!cutoff.empty()) {
        channel.Cutoff = NumberOption("--cutoff", cutoff, TextOf("cli.notANumber"));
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
        input.Sequences[i].Coding.Rules = ConventionsOfList(conventions[i]);
      } catch (const RunError& error) {
        throw CLI::ValidationError("--conventions" + n + ": " + error.what());
      }
    }
  } catch (const CLI::CallForHelp&) {
    return Written(out, err, [&] { out << app.help(); }) ? 0 : FailureStatus;
  } catch (const CLI::CallForVersion&) {
    return Written(out, err, [&] { out << app.version() << "\n"; }) ? 0 : FailureStatus;
  } catch (const CLI::ExtrasError&) {
    std::string extras;
    for (const std::string& extra : app.remaining()) extras += (extras.empty() ? "" : " ") + extra;
    err << usage << "torival-cli: " << Fill(TextOf("cli.notExpected"), {{"arguments", extras}})
        << "\n";
    return UsageStatus;
  } catch (const CLI::ArgumentMismatch& error) {
    // "--seq1: 1 required BITS missing": the option is what comes before the colon.
    const std::string what = error.what();
    err << usage << "torival-cli: "
        << Fill(TextOf("cli.missingValue"), {{"option", what.substr(0, what.find(':'))}}) << "\n";
    return UsageStatus;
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
      LineSteps(sequence.Text, sequence.Coding(), sequence.CarriedBefore);
  std::string members = ",\"steps\":" + StepsJson(steps);
  if (MachineOf(sequence.Coding()).Substitutes) {
    members += ",\"substitutions\":" + SubstitutionsJson(SubstitutionsOf(steps));
  }
  return members;
}

/** The most a roster, a secret's file or a file of answers may hold. */
constexpr std::uintmax_t LargestClassFile = 16U << 20U;

/** A class's file as text, or SessionError naming it. */
std::string ClassFileText(const std::string& path) {
  return TextOfFileBytes(ReadFileBytes(PathOf(path), LargestClassFile, FileKinds::StreamsToo));
}

/** The output, to --output through a temporary file and a rename, or to out. */
int Deliver(const CliOptions& options, const std::string& output, std::ostream& out,
            std::ostream& err) {
  if (options.Output.empty()) return Written(out, err, [&] { out << output; }) ? 0 : FailureStatus;
  const std::string reason = WriteFileWhole(PathOf(options.Output), output);
  if (reason.empty()) return 0;
  err << "torival-cli: "
      << Fill(TextOf("file.notWritten"), {{"path", options.Output}, {"reason", reason}}) << "\n";
  return FailureStatus;
}

/** A bank as Moodle XML, its signals drawn where the edition draws; where it cannot, that is
 *  said, and the questions' texts still list every level. */
std::string BankXml(const std::vector<BankQuestion>& bank, SignalPainting pictures, std::ostream& err) {
  if (pictures == nullptr) err << "torival-cli: " << TextOf("cli.noPictures") << "\n";
  return MoodleXml(bank, pictures != nullptr ? SignalPainter(pictures) : SignalPainter());
}

/** --test: a class's questions, sheets, key or test file; with --grade, its marks. */
int RunClassTest(const CliOptions& options, const Conventions& rules, std::ostream& out,
                 std::ostream& err, SignalPainting pictures) {
  try {
    TestPlan plan = ReadTestPlan(options.Test);
    plan.Rules = rules;
    if (!options.Codes.empty()) plan.Codes = ReadCodeList(options.Codes);
    const std::vector<Learner> roster = ReadRoster(ClassFileText(options.Roster));
    const std::string secret =
        options.SecretFile.empty()
            ? options.Secret
            : std::string(WithoutFinalLineBreak(ClassFileText(options.SecretFile)));
    ClassTest test = MakeClassTest(plan, roster, secret);
    if (!options.Learner.empty()) {
      std::erase_if(test.Learners, [&options](const LearnerTest& learner) {
        return learner.Who.Id != options.Learner;
      });
      if (test.Learners.empty()) {
        err << "torival-cli: --learner: "
            << Fill(TextOf("cli.noLearner"), {{"id", options.Learner}}) << "\n";
        return UsageStatus;
      }
    }
    if (options.Grade.empty()) {
      const std::string output = options.Format == "markdown" ? ClassTestMarkdown(test, options.Key)
                                 : options.Format == "test"   ? TestFileText(test)
                                 : options.Format == "links"
                                     ? TestLinksCsv(test, options.Page, LanguageCode(CurrentLanguage()))
                                 : options.Format == "moodle" ? BankXml(TestBank(test), pictures, err)
                                 : options.Format == "pdf"    ? ClassSheetsPdf(test, options.Key)
                                                              : ClassTestJson(test, options.Key);
      return Deliver(options, output, out, err);
    }
    std::vector<HandedIn> answers;
    for (const std::string& file : options.Grade) {
      const std::string text = ClassFileText(file);
      // An answer file is a JSON object; anything else is a table typed from paper.
      const std::size_t first = text.find_first_not_of(" \t\r\n");
      if (first != std::string::npos && text[first] == '{') {
        answers.push_back(ReadAnswerFile(text, file));
      } else {
        for (HandedIn& handed : ReadPaperAnswers(text, file)) answers.push_back(std::move(handed));
      }
    }
    const ClassMarks marks = MarkClass(test, answers);
    for (const std::string& notice : marks.Notices) err << "torival-cli: " << notice << "\n";
    const std::string output = options.Format == "csv"   ? MarksCsv(marks)
                               : options.Format == "pdf" ? ClassMarksPdf(test, marks)
                                                         : MarksJson(marks);
    return Deliver(options, output, out, err);
  } catch (const TestError& error) {
    err << "torival-cli: " << error.what() << "\n";
  } catch (const SessionError& error) {
    err << "torival-cli: " << error.what() << "\n";
  }
  return UsageStatus;
}

/** The command itself; RunCli turns a lack of memory or threads into a message. */
int RunUnguarded(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 SweepProgress* progress, SignalPainting pictures) {
  std::variant<CliOptions, int> parsed = ParseCommandLine(args, out, err);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  CliOptions& options = std::get<CliOptions>(parsed);
  RecalcInput& input = options.Input;
  input.Progress = progress;
  // A report draws the pens and the tab a session shows, else the design's.
  std::array<std::uint32_t, 2> reportColours = {DesignSequences[0].Colour, DesignSequences[1].Colour};
  std::string_view reportTab = CodedFormKinds()[0].Key;

  if (!options.Session.empty()) {
    try {
      const SessionState session =
          ReadSessionFile(std::u8string(options.Session.begin(), options.Session.end()));
      for (std::size_t i = 0; i < options.Sequences.size(); ++i) {
        if (!options.Sequences[i].GivenBits) input.Sequences[i].Text = session.Sequences[i].Text;
        if (!options.Sequences[i].GivenCode)
          options.Sequences[i].Code = DefinitionOf(session.Sequences[i].Code).Key;
        if (!options.Sequences[i].GivenConventions)
          input.Sequences[i].Coding.Rules = session.Sequences[i].Rules;
      }
      input.Commas = input.Commas || session.Commas;
      // A report shows the theory a session shows, as the window's and the page's do.
      if (options.Report && session.Theory) {
        for (SequenceInput& sequence : input.Sequences) sequence.Parts.Theory = true;
      }
      for (std::size_t i = 0; i < reportColours.size(); ++i) reportColours[i] = session.Sequences[i].Pen.Colour;
      if (!session.Tab.empty()) reportTab = session.Tab;
      const std::array<std::string*, 3> head = {&options.Head.Name, &options.Head.Group, &options.Head.Task};
      const std::array<const std::string*, 3> kept = {&session.Report.Name, &session.Report.Group, &session.Report.Task};
      for (std::size_t i = 0; i < head.size(); ++i) {
        if (!options.GivenHead[i]) *head[i] = *kept[i];
      }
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
  if (!options.Test.empty()) return RunClassTest(options, input.Sequences[0].Coding.Rules, out, err, pictures);
  if (options.Sheet > 0 && options.Format == "moodle") {
    const std::vector<Exercise> sheet =
        SheetExercises(options.Exercise, options.Seed, options.Sheet, input.Sequences[0].Coding.Rules);
    return Deliver(options, BankXml(SheetBank(sheet, options.Page), pictures, err), out, err);
  }
  if (options.Sheet > 0) {
    // Variants numbered by their seeds; without a kind, every kind in turn; set by sequence 1's
    // conventions, a session's among them.
    const std::string sheet = ExerciseSheet(SheetExercises(options.Exercise, options.Seed, options.Sheet,
                                        input.Sequences[0].Coding.Rules),
                         options.Format == "markdown");
    return Written(out, err, [&] { out << sheet; }) ? 0 : FailureStatus;
  }
  // The JSON's members beyond the recalculation's. The exercise (set by sequence 1's conventions,
  // a session's among them) and the check of an answer come before any work: a malformed answer
  // is refused.
  std::string extraMembers;
  if (!options.Exercise.empty()) {
    const Exercise exercise =
        *MakeExercise(options.Exercise, options.Seed, input.Sequences[0].Coding.Rules);
    extraMembers = ",\"exercise\":" + ExerciseJson(exercise);
    if (!options.Answer.empty()) {
      try {
        const ExerciseCheck check = CheckExercise(exercise, ParseExerciseAnswer(options.Answer));
        extraMembers += ",\"check\":" + ExerciseCheckJson(check);
      } catch (const ExerciseAnswerError& error) {
        // Only a text that is no JSON object: a field of the wrong shape is marked wrong.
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
  for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
    input.Sequences[i].Coding.Code = CodeOfOption(options.Sequences[i].Code, SequenceAt(i), err);
  }
  if (options.Report) {
    // The properties' table is part of every report.
    for (SequenceInput& sequence : input.Sequences) sequence.Parts.Properties = true;
  }
  RecalcResult result;
  try {
    result = Recalculate(input);
  } catch (const RunError& error) {
    err << error.what() << "\n";
    return UsageStatus;
  }
  if (result.Sequence1WasShort) err << ShortSequenceMessage << "\n";

  if (options.Report) {
    ReportContent content;
    content.Head = options.Head;
    content.Result = &result;
    content.Colours = reportColours;
    content.Tab = reportTab;
    const std::vector<SequenceResult> compared =
        options.Compare.empty() ? std::vector<SequenceResult>{} : CompareCodes(input, options.Compare);
    content.Compared = compared;
    const std::vector<Channel> channels =
        options.Channel ? ThroughChannel(SentSequences(result), *options.Channel) : std::vector<Channel>{};
    content.ChannelSet = options.Channel;
    content.Channels = channels;
    return Deliver(options, ReportPdf(content), out, err);
  }
  if (options.Symbols) extraMembers += SymbolsMembers(result);
  if (!options.Compare.empty()) extraMembers += CompareMember(CompareCodes(input, options.Compare));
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
           SweepProgress* progress, Language language, SignalPainting pictures) {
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
    return RunUnguarded(args, out, err, progress, pictures);
  } catch (const std::bad_alloc&) {
    err << "torival-cli: " << TextOf("error.outOfMemory") << "\n";
  } catch (const std::system_error& error) {
    err << "torival-cli: " << InternalErrorNotice(error.what()) << "\n";
  }
  return FailureStatus;
}

}  // namespace torival
