#include "Cli.h"
#include "recalc/FloatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "recalc/Catalogue.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "recalc/ClassTests.h"
#include "recalc/Exercises.h"
#include "recalc/Steps.h"
#include "recalc/SessionFile.h"
#include "tool/ReportPaper.h"
#include "signal/CodeTheory.h"
#include "signal/LineCode.h"

namespace torival {
namespace {

struct CliRun {
  int Status;
  std::string Out;
  std::string Err;
};

CliRun Cli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCli(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(Cli, BadInputAndWrongOptionsGiveStatusTwoAndNothingOnStdout) {
  struct Case {
    std::vector<std::string> Args;
    std::string ErrorPart;
  };
  const Case cases[] = {
      {{"--seq1", "100111010001", "--seq2", "01a1"}, "'a' is not a valid integer value\n"},
      {{"--seq1", "1001110100x1"}, "'x' is not a valid integer value\n"},
      {{"--bogus"}, "вызов: torival-cli"},
      {{"--bogus", "x"}, "лишнее в командной строке: --bogus x"},
      {{"--format", "xml"}, "--format: «xml» — нет такого; есть json, csv, text, markdown"},
      {{"--format", "csv"}, "--format csv требует --what"},
      {{"--what", "pages"}, "--what требует --format csv"},
      {{"--format", "csv", "--what", "everything"}, "--what: «everything» — нет такого"},
      {{"--seq1"}, "--seq1: нет значения"},
      {{"--seq1", "1", "--seq1-file", "x"}, "--seq1 нельзя вместе с --seq1-file"},
      {{"--session", "/nonexistent.torival"}, "--session: нет такого файла: /nonexistent.torival"},
      {{"--seq2-file", "/"}, "--seq2-file: это папка, а не файл: /"},
      {{"--lang", "de"}, "--lang: «de» — нет такого; есть ru, en"},
      {{"--conventions1", "start=1"}, "--conventions1: Неизвестное значение в «start=1»"},
      {{"--conventions2", "parity=odd"}, "--conventions2: Неизвестное соглашение «parity=odd»"},
      {{"--conventions1", "start"}, "не в виде имя=значение"},
      // A seed as the channel's field reads it, and nothing else.
      {{"--seed", "-1"}, "--seed: «-1» — не зерно"},
      {{"--seed", "0x10"}, "--seed: «0x10» — не зерно"},
      {{"--seed", "+5"}, "--seed: «+5» — не зерно"},
      {{"--seed", " 5"}, "--seed: « 5» — не зерно"},
      {{"--seed", "18446744073709551616"}, "--seed: «18446744073709551616» — не зерно"},
      // An empty value is refused, never taken as absent.
      {{"--seed", ""}, "--seed: пустое значение"},
      {{"--ebn0", ""}, "--ebn0: пустое значение"},
      {{"--cutoff", ""}, "--cutoff: пустое значение"},
      {{"--exercise", ""}, "--exercise: пустое значение"},
      {{"--exercise", "hamming", "--answer", ""}, "--answer: пустое значение"},
      {{"--receive", "coded4b5b", "--error-rate", ""}, "--error-rate: пустое значение"},
      {{"--receive", "coded4b5b", "--flip", ""}, "--flip: пустое значение"},
      // Positions to change: each a whole number from 1, once.
      {{"--receive", "coded4b5b", "--flip", "3,3"}, "--flip: позиция 3 указана дважды"},
      {{"--receive", "coded4b5b", "--flip", "2,,3"}, "--flip: «» — не номер позиции"},
      {{"--receive", "coded4b5b", "--flip", "1x"}, "--flip: «1x» — не номер позиции"},
      {{"--receive", "coded4b5b", "--flip", "99999999999"}, "--flip: «99999999999» — не номер"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.Args);
    EXPECT_EQ(run.Status, UsageStatus) << c.Args.front();
    EXPECT_TRUE(run.Out.empty()) << c.Args.front();
    EXPECT_NE(run.Err.find(c.ErrorPart), std::string::npos) << run.Err;
  }
}

// --lang en speaks English in every message and in the texts it prints; the JSON's keys, codes
// and numbers are the same in both languages.
TEST(Cli, EnglishByLangOrByTheEnvironmentsLanguage) {
  const CliRun bad = Cli({"--lang", "en", "--seq1", "1001110100x1"});
  EXPECT_EQ(bad.Status, UsageStatus);
  EXPECT_NE(bad.Err.find("'x'"), std::string::npos) << bad.Err;
  const CliRun russian = Cli({"--seq1", "101", "--code1", "nrz", "--exercise", "encode"});
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunCli({"--seq1", "101", "--code1", "nrz", "--exercise", "encode"}, out, err, nullptr,
                   Language::English),
            0);
  EXPECT_EQ(err.str(), "At least 12 characters are needed\n");
  const auto english = nlohmann::json::parse(out.str());
  const auto inRussian = nlohmann::json::parse(russian.Out);
  EXPECT_EQ(english["levels1"], inRussian["levels1"]);
  EXPECT_EQ(english["pages"], inRussian["pages"]);
  EXPECT_NE(english["exercise"]["text"].get<std::string>().find("Encode the sequence"),
            std::string::npos);
  // --lang over the environment's language, and a language it does not speak refused.
  const CliRun asked = Cli({"--lang=en", "--seq1", "101"});
  EXPECT_EQ(asked.Err, "At least 12 characters are needed\n");
  EXPECT_EQ(Cli({"--lang", "ru", "--seq1", "101"}).Err,
            std::string(ShortSequenceMessage.In(Language::Russian)) + "\n");
  EXPECT_EQ(Cli({"--lang", "fr"}).Status, UsageStatus);
  std::ostringstream help;
  RunCli({"--help"}, help, err, nullptr, Language::English);
  EXPECT_NE(help.str().find("«show commas»"), std::string::npos);
  SetLanguage(Language::Russian);
}

/** Whether a text holds a Cyrillic letter. */
bool HasCyrillic(const std::string& text) {
  return text.find("\xD0") != std::string::npos || text.find("\xD1") != std::string::npos;
}

// Every text torival-cli says, its help and its every refusal, comes from the table in the
// language asked for: English has no Cyrillic letter, and Russian says each refusal in Russian
// (the usage line's option names and placeholders stay as typed).
TEST(Cli, EveryTextSpeaksTheLanguageAskedFor) {
  const std::vector<std::string> refused[] = {
      {"--bogus"},
      {"--seq1"},
      {"--format", "xml"},
      {"--format", "csv"},
      {"--what", "pages"},
      {"--format", "markdown"},
      {"--sheet", "3", "--format", "json"},
      {"--sheet", "0"},
      {"--seq1", "1", "--seq1-file", "x"},
      {"--seq1-file", "/nonexistent"},
      {"--seq2-file", "/"},
      {"--flip", "3"},
      {"--receive", "coded4b5b", "--flip", "3,3"},
      {"--receive", "coded4b5b", "--flip", "x"},
      {"--receive", "coded4b5b", "--flip", "1", "--error-rate", "0.1"},
      {"--receive", "coded4b5b", "--error-rate", "x"},
      {"--receive", "coded4b5b", "--error-rate", "2"},
      {"--receive", "nothing"},
      {"--ebn0", "x"},
      {"--ebn0", "500"},
      {"--cutoff", "x"},
      {"--cutoff", "0.0001"},
      {"--seed", "-1"},
      {"--seed", ""},
      {"--exercise", "nothing"},
      {"--exercise", "hamming", "--answer", "{"},
      {"--exercise", "hamming", "--answer", "[]"},
      {"--exercise", "hamming", "--format", "csv", "--what", "pages"},
      {"--answer", "{}"},
      {"--steps", "nothing"},
      {"--steps", "line1", "--format", "csv", "--what", "pages"},
      {"--conventions1", "start=1"},
      {"--seq1", "1001110100x1"},
      {"--seq1", "100111010001", "--receive", "coded4b5b", "--flip", "999"},
  };
  for (const Language language : {Language::Russian, Language::English}) {
    const char* code = language == Language::English ? "en" : "ru";
    SCOPED_TRACE(code);
    std::ostringstream help;
    std::ostringstream err;
    ASSERT_EQ(RunCli({"--help"}, help, err, nullptr, language), 0);
    for (const char* word : {"Print", "Usage", "Options", "OPTIONS"}) {
      EXPECT_EQ(help.str().find(word) != std::string::npos, language == Language::English)
          << word;
    }
    EXPECT_EQ(HasCyrillic(help.str()), language == Language::Russian);
    for (const std::vector<std::string>& args : refused) {
      std::ostringstream out;
      std::ostringstream said;
      EXPECT_EQ(RunCli(args, out, said, nullptr, language), UsageStatus) << args.front();
      // The last line is the message; a line of usage may stand before it.
      std::string message = said.str();
      message.pop_back();
      message = message.substr(message.rfind('\n') + 1);
      if (args.front() == "--seq1" && args.size() == 2) {
        // The design's own text of a character that is no digit, in every language.
        EXPECT_EQ(message, "'x' is not a valid integer value");
        continue;
      }
      EXPECT_EQ(HasCyrillic(message), language == Language::Russian)
          << args.front() << " " << (args.size() > 1 ? args[1] : "") << ": " << message;
    }
  }
  SetLanguage(Language::Russian);
}

TEST(Cli, LongSequencesComeFromFiles) {
  const std::string path = ::testing::TempDir() + "torival_cli_sequence.txt";
  {
    std::ofstream file(path);
    file << std::string(70000, '1') << "\n";
  }
  const CliRun run =
      Cli({"--seq1", "100111010001", "--seq2-file", path, "--format", "csv", "--what", "levels2"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 70001);

  EXPECT_EQ(Cli({"--seq2", "1", "--seq2-file", path}).Status, UsageStatus);
  EXPECT_EQ(Cli({"--seq1-file", path + ".missing"}).Status, UsageStatus);
}

// "--seq2=" gives sequence 2 an empty value: the argument after it is an option of its own.
TEST(Cli, AValueGivenWithEqualsIsThatValueEvenEmpty) {
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
    std::string Seq2;
    int Code2;
  };
  const Case cases[] = {
      {"empty, before another option", {"--seq2=", "--code2", "ami"}, "", 2},
      {"empty, last", {"--code2", "ami", "--seq2="}, "", 2},
      {"a value", {"--seq2=0110", "--code2=manchester"}, "0110", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = {"--seq1", "100111010001"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const CliRun run = Cli(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto json = nlohmann::json::parse(run.Out);
    EXPECT_EQ(json["seq2"], c.Seq2);
    EXPECT_EQ(json["code2"], c.Code2);
  }
}

TEST(Cli, HelpDocumentsEveryOption) {
  const CliRun run = Cli({"--help"});
  EXPECT_EQ(run.Status, 0);
  for (const char* option : {"--seq1", "--seq2", "--seq1-file", "--seq2-file", "--code1", "--code2",
                             "--commas", "--theory", "--properties", "--session", "--format",
                             "--what", "--receive", "--flip", "--error-rate", "--seed",
                             "--exercise", "--answer", "--sheet"}) {
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
}

TEST(Cli, InputRulesAreTheWindows) {
  const CliRun empty = Cli({"--seq2", "0110"});
  ASSERT_EQ(empty.Status, 0);
  const auto json = nlohmann::json::parse(empty.Out);
  EXPECT_EQ(json["seq1"], DefaultPattern);
  EXPECT_EQ(json["seq2"], DefaultPattern);
  EXPECT_EQ(json["code1"], 5);
  EXPECT_EQ(json["code2"], 1);

  const CliRun shortOne = Cli({"--seq1", "0101", "--seq2", "11"});
  EXPECT_EQ(shortOne.Status, 0);
  EXPECT_EQ(shortOne.Err, "Количество символов не меньше 12\n");
  EXPECT_EQ(nlohmann::json::parse(shortOne.Out)["seq1"], DefaultPattern);
  EXPECT_EQ(nlohmann::json::parse(shortOne.Out)["seq2"], "11");
}

TEST(Cli, CodesByShortNameOrByText) {
  struct Case {
    std::vector<std::string> Args;
    int Code1;
    int Code2;
  };
  const Case cases[] = {
      {{"--code1", "nrz", "--code2", "ami"}, 1, 2},
      {{"--code1", "rz", "--code2", "manchester"}, 3, 4},
      {{"--code1", "Манчестерский код", "--code2", "Биполярный импульсный код"}, 4, 3},
      {{"--code1", "unknown", "--code2", "miller"}, 5, 1},  // the window's fallbacks
      {{"--code1", "miller", "--code2", "Код Миллера"}, 5, 1},
      {{"--code1", "nrzi", "--code2", "mlt3"}, 6, 7},
      {{"--code1", "2b1q", "--code2", "hdb3"}, 8, 9},
      {{"--code1", "b8zs", "--code2", "Код B8ZS"}, 10, 10},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--seq1", "100111010001", "--seq2", "1100"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const CliRun run = Cli(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto json = nlohmann::json::parse(run.Out);
    EXPECT_EQ(json["code1"], c.Code1) << c.Args[1];
    EXPECT_EQ(json["code2"], c.Code2) << c.Args[3];
  }
}

TEST(Cli, FloatsReadBackAsTheSameThirtyTwoBitValues) {
  const CliRun run = Cli({"--seq1", "100111010001", "--code1", "ami", "--seq2", "1"});
  const auto json = nlohmann::json::parse(run.Out);
  const auto& omega = SweepFrequencies();
  ASSERT_EQ(json["spectrum1"].size(), 800U);
  for (std::size_t i = 0; i < 800; ++i) {
    EXPECT_EQ(static_cast<float>(json["spectrum1"][i][0].template get<double>()), omega[i]);
  }
  EXPECT_EQ(json["waveform1"].size(), 240U);
  EXPECT_EQ(static_cast<float>(json["waveform1"][239][0].template get<double>()), 11.950027F);
  EXPECT_EQ(json["levels1"], nlohmann::json::parse("[1,0,0,-1,1,-1,0,1,0,0,0,-1]"));
  EXPECT_EQ(json["levels2"], nlohmann::json::parse("[-1]"));  // AMI's marks carry over
}

TEST(FloatText, ShortestFormThatReadsBack) {
  const std::pair<float, std::string_view> cases[] = {
      {0.0F, "0"},
      {-1.0F, "-1"},
      {0.05F, "0.05"},
      {0.0001F, "0.0001"},
      {1e-5F, "1e-05"},
      {7.99018812F, "7.990188"},
      {1048576.0F, "1048576"},
      {0.16666664F, "0.16666664"},
      {-3.4028235e38F, "-3.4028235e+38"},
      {-0.0F, "-0"},
      {9999999.0F, "9999999"},
      {1e7F, "10000000"},
      {1e16F, "1e+16"},
      {-2.5F, "-2.5"},
  };
  for (const auto& [value, text] : cases) {
    char digits[FloatTextSize];
    EXPECT_EQ(std::string_view(digits, WriteFloat(digits, value)), text);
  }
  // Every finite float reads back as itself; a sample of all bit patterns.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    char digits[FloatTextSize];
    const char* end = WriteFloat(digits, value);
    float back = 0.0F;
    ASSERT_EQ(std::from_chars(digits, end, back).ec, std::errc{});
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value))
        << std::string_view(digits, end);
  }
}

TEST(Cli, CsvTablesHaveTheirHeadersAndQuoteCommas) {
  struct Case {
    std::string What;
    std::string Header;
    std::size_t Rows;
  };
  const Case cases[] = {
      {"waveform1", "t,y", 240},
      {"waveform2", "t,y", 81},
      {"spectrum1", "w,amplitude", 800},
      {"spectrum2", "w,amplitude", 800},
      {"levels1", "k,level", 12},
      {"levels2", "k,level", 4},
      {"pages", "page,shown,plain", CodedFormCount},
      {"theory1", "w,amplitude,low,high", 800},
      {"theory2", "w,amplitude,low,high", 800},
      {"received1", "t,y", 12 * 16},
      {"received2", "t,y", 4 * 16},
      {"ber1", "ebn0,measured,theory", 13},
      {"ber2", "ebn0,measured,theory", 13},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli({"--seq1", "100111010001", "--seq2", "1100", "--commas", "--format",
                            "csv", "--what", c.What});
    ASSERT_EQ(run.Status, 0);
    std::istringstream lines(run.Out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, c.Header);
    std::size_t rows = 0;
    while (std::getline(lines, line)) ++rows;
    EXPECT_EQ(rows, c.Rows) << c.What;
  }
  const CliRun pages =
      Cli({"--seq1", "100111010001", "--commas", "--format", "csv", "--what", "pages"});
  EXPECT_NE(pages.Out.find("coded4b5b,\"10011,11011,01001\",100111101101001\n"), std::string::npos);
}

// --theory adds each sequence's expected spectrum for its code and length, and nothing else: the
// output without it is the output with the theory keys taken out.
TEST(Cli, TheoryCurvesForEveryCode) {
  for (const LineCodeDefinition& kind : LineCodeDefinitions()) {
    const std::string key(kind.Key);
    const std::vector<std::string> args = {"--seq1", "1001110100010", "--code1",
                                           key,      "--seq2",        "0110"};
    std::vector<std::string> withTheory = args;
    withTheory.push_back("--theory");
    const CliRun plain = Cli(args);
    const CliRun theory = Cli(withTheory);
    ASSERT_EQ(theory.Status, 0) << key;
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(theory.Out);
    const auto& curve = json["theory1"];
    ASSERT_EQ(curve.size(), 800U) << key;
    for (const std::size_t i : {std::size_t{0}, std::size_t{250}, std::size_t{799}}) {
      const double w = curve[i][0].get<double>();
      EXPECT_EQ(static_cast<float>(w), SweepFrequencies()[i]) << key;
      const double rms = std::sqrt(ExpectedSquaredAmplitude(kind.Code, 13, SweepFrequencies()[i]));
      EXPECT_EQ(curve[i][1].get<float>(), static_cast<float>(rms)) << key << " at " << w;
      EXPECT_EQ(curve[i][2].get<float>(), static_cast<float>(rms * TheoryBandLow())) << key;
      EXPECT_EQ(curve[i][3].get<float>(), static_cast<float>(rms * TheoryBandHigh())) << key;
    }
    EXPECT_EQ(json["theory2"].size(), 800U);
    json.erase("theory1");
    json.erase("theory2");
    EXPECT_EQ(json.dump() + "\n", nlohmann::ordered_json::parse(plain.Out).dump() + "\n") << key;
    EXPECT_EQ(plain.Out.find("theory"), std::string::npos);
  }
}

// --symbols adds each signal as the symbols its code sends, and the CSV tables hold the same: a
// whole interval, a half (the codes of halves, a return to zero), 2B1Q's two intervals (its last
// completed by a 0); every code's joined symbols cover its signal from 0 without a gap.
TEST(Cli, EverySignalAsItsCodesSymbols) {
  struct Case {
    const char* Code;
    const char* Bits;
    const char* Symbols;
  };
  const Case cases[] = {
      {"nrz", "101100110100", "[[0,1,-1],[1,2,1],[2,3,-1],[3,4,-1]"},
      {"2b1q", "1011001101001", "[[0,2,1],[2,4,0.33333334],[4,6,-1],[6,8,0.33333334]"},
      {"urz", "101100110100", "[[0,0.5,1],[0.5,1,0],[1,1.5,0],[1.5,2,0]"},
      {"manchester", "101100110100", "[[0,0.5,-1],[0.5,1,1],[1,1.5,1],[1.5,2,-1]"},
      {"b3zs", "100010110100", "[[0,1,1],[1,2,0],[2,3,0],[3,4,1]"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli({"--seq1", c.Bits, "--code1", c.Code, "--symbols"});
    ASSERT_EQ(run.Status, 0) << c.Code << run.Err;
    const nlohmann::json json = nlohmann::json::parse(run.Out);
    EXPECT_TRUE(json["symbols1"].dump().starts_with(c.Symbols)) << c.Code << " " << json["symbols1"].dump();
    const CliRun csv = Cli({"--seq1", c.Bits, "--code1", c.Code, "--format", "csv", "--what", "symbols1"});
    std::string rows = "[";
    std::istringstream lines(csv.Out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "start,end,level");
    while (std::getline(lines, line)) rows += (rows.size() > 1 ? ",[" : "[") + line + "]";
    EXPECT_EQ(rows + "]", json["symbols1"].dump()) << c.Code;
  }
  for (const LineCodeDefinition& code : LineCodeDefinitions()) {
    const CliRun run = Cli({"--seq1", "1001110100011", "--code1", std::string(code.Key), "--symbols"});
    const nlohmann::json symbols = nlohmann::json::parse(run.Out)["symbols1"];
    double end = 0.0;
    for (const auto& symbol : symbols) {
      EXPECT_EQ(symbol[0].get<double>(), end) << code.Key;
      end = symbol[1].get<double>();
    }
    EXPECT_EQ(end, static_cast<double>(SignalIntervals(code.Code, 13))) << code.Key;
  }
  EXPECT_EQ(Cli({"--seq1", "1001110100011", "--format", "csv", "--what", "levels1", "--symbols"}).Status, 2);
}

// --properties adds each sequence's properties under the catalogue's keys, band90 null where the
// energy never reaches 90 %; the CSV table has a row per sequence with the same numbers.
TEST(Cli, PropertiesInJsonAndCsv) {
  // NRZ's alternating bits have their energy at w = pi and 3 pi, beyond the sweep.
  const std::vector<std::string> args = {"--seq1", "0101010101010101", "--code1", "nrz",
                                         "--seq2", "1000000001",       "--code2", "ami"};
  std::vector<std::string> json = args;
  json.push_back("--properties");
  const CliRun run = Cli(json);
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto out = nlohmann::ordered_json::parse(run.Out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : out["properties1"].items()) keys.push_back(key);
  std::vector<std::string> expected;
  for (const SignalPropertyKind& kind : SignalPropertyKinds()) expected.emplace_back(kind.Key);
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(out["properties1"]["band90"].is_null());
  EXPECT_EQ(out["properties1"]["transitionsPerBit"], 15.0 / 16);
  EXPECT_EQ(out["properties2"]["bits"], 10);
  EXPECT_EQ(out["properties2"]["longestFlat"], 8.0);
  EXPECT_EQ(Cli(args).Out.find("properties"), std::string::npos);

  std::vector<std::string> csv = args;
  csv.insert(csv.end(), {"--format", "csv", "--what", "properties"});
  const CliRun table = Cli(csv);
  ASSERT_EQ(table.Status, 0) << table.Err;
  std::istringstream lines(table.Out);
  std::string header;
  std::string first;
  std::string second;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  // Each row names its code, so that the table says what it judges once taken out.
  EXPECT_EQ(header.substr(0, 19), "sequence,code,bits,");
  EXPECT_TRUE(first.starts_with("1,Потенциальный код NRZ,16,")) << first;
  EXPECT_EQ(first.back(), ',') << "no band";
  EXPECT_TRUE(second.starts_with("2,Биполярный код AMI (NRZI),10,")) << second;
}

TEST(Cli, ReceivedFormWithItsErrors) {
  const std::vector<std::string> args = {"--seq1", "100111010001", "--receive"};
  struct Case {
    const char* Name;
    std::vector<std::string> More;
    std::string Decoded;
    std::vector<int> Flipped;
    std::vector<int> Errors;
    std::vector<int> Corrected;
  };
  const Case cases[] = {
      {"no errors", {"scramble135"}, "100111010001", {}, {}, {}},
      {"a scrambled digit spoils itself and two more",
       {"scramble135", "--flip", "6"},
       "100110011011",
       {6},
       {6, 9, 11},
       {}},
      {"Hamming corrects one per word",
       {"codedHamming", "--flip", "3,10"},
       "100111010001",
       {3, 10},
       {},
       {3, 10}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> command = args;
    command.insert(command.end(), c.More.begin(), c.More.end());
    const CliRun run = Cli(command);
    ASSERT_EQ(run.Status, 0) << c.Name << ": " << run.Err;
    const auto received = nlohmann::ordered_json::parse(run.Out)["received"];
    std::vector<std::string> keys;
    for (const auto& [key, value] : received.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"form", "flipped", "decoded", "errors", "detected",
                                              "corrected"}));
    EXPECT_EQ(received["form"], c.More[0]) << c.Name;
    EXPECT_EQ(received["decoded"], c.Decoded) << c.Name;
    EXPECT_EQ(received["flipped"].get<std::vector<int>>(), c.Flipped) << c.Name;
    EXPECT_EQ(received["errors"].get<std::vector<int>>(), c.Errors) << c.Name;
    EXPECT_EQ(received["corrected"].get<std::vector<int>>(), c.Corrected) << c.Name;
  }
  EXPECT_EQ(Cli({"--seq1", "100111010001"}).Out.find("received"), std::string::npos);

  // Random errors: the seed decides which, at the rate asked for.
  const auto randomly = [&](const char* seed) {
    const CliRun run = Cli({"--seq1", std::string(400, '1'), "--receive", "scramble2468",
                            "--error-rate", "0.25", "--seed", seed});
    EXPECT_EQ(run.Status, 0) << run.Err;
    return nlohmann::json::parse(run.Out)["received"]["flipped"].get<std::vector<int>>();
  };
  EXPECT_EQ(randomly("9"), randomly("9"));
  const CliRun comma = Cli({"--seq1", std::string(400, '1'), "--receive", "scramble2468",
                            "--error-rate", "0,25", "--seed", "9"});
  EXPECT_EQ(nlohmann::json::parse(comma.Out)["received"]["flipped"].get<std::vector<int>>(),
            randomly("9"));
  EXPECT_NE(randomly("9"), randomly("10"));
  EXPECT_NEAR(static_cast<double>(randomly("9").size()), 100.0, 4 * 8.7);

  struct Refusal {
    std::vector<std::string> More;
    std::string ErrorPart;
  };
  const Refusal refusals[] = {
      {{"scramble135", "--flip", "13"},
       "Позиция 13 вне кодированной формы: в ней позиции от 1 до 12"},
      {{"scramble135", "--flip", "0"}, "Позиция 0 вне кодированной формы"},
      {{"codedHamming", "--flip", "2,x"}, "--flip: «x» — не номер позиции"},
      {{"scramble135", "--error-rate", "1.5"}, "Доля ошибок"},
      {{"scramble135", "--error-rate", "0.1x"}, "--error-rate: «0.1x» — не число"},
      {{"scramble135", "--flip", "1", "--error-rate", "0.1"}, "--flip нельзя вместе с --error-rate"},
      {{"bogus"}, "--receive: «bogus» — нет такого"},
  };
  for (const Refusal& refusal : refusals) {
    std::vector<std::string> command = args;
    command.insert(command.end(), refusal.More.begin(), refusal.More.end());
    const CliRun run = Cli(command);
    EXPECT_EQ(run.Status, UsageStatus) << refusal.ErrorPart;
    EXPECT_TRUE(run.Out.empty());
    EXPECT_NE(run.Err.find(refusal.ErrorPart), std::string::npos) << run.Err;
  }
  EXPECT_NE(Cli({"--flip", "3"}).Err.find("--flip требует --receive"), std::string::npos);
  // 13 bits have no 4B/5B form: nothing is sent, so nothing is received, with or without errors
  // asked for, rather than every bit of sequence 1 counted wrong.
  for (const std::vector<std::string>& more : std::vector<std::vector<std::string>>{
           {}, {"--flip", "1"}, {"--error-rate", "0.5"}}) {
    std::vector<std::string> command = {"--seq1", "1001110100011", "--receive", "coded4b5b"};
    command.insert(command.end(), more.begin(), more.end());
    const CliRun refused = Cli(command);
    EXPECT_EQ(refused.Status, UsageStatus) << refused.Out;
    EXPECT_TRUE(refused.Out.empty());
    EXPECT_NE(refused.Err.find("--receive coded4b5b: Форма пуста: передавать нечего"),
              std::string::npos)
        << refused.Err;
  }
}

// --ebn0 and --cutoff send both sequences through a channel; the seed is the reception's.
TEST(Cli, BothSequencesThroughAChannel) {
  const auto channels = [](std::vector<std::string> more) {
    std::vector<std::string> command = {"--seq1",  std::string(3000, '1') + "0110",
                                        "--code1", "manchester",
                                        "--seq2",  "0110",
                                        "--code2", "ami"};
    command.insert(command.end(), more.begin(), more.end());
    const CliRun run = Cli(command);
    EXPECT_EQ(run.Status, 0) << run.Err;
    const auto json = nlohmann::ordered_json::parse(run.Out);
    return std::pair{json.value("channel1", nlohmann::ordered_json()),
                     json.value("channel2", nlohmann::ordered_json())};
  };
  const auto [first, second] = channels({"--ebn0", "2", "--seed", "5"});
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"bits", "bitErrors", "ber", "berTheory", "violations",
                                            "eyeOpening"}));
  EXPECT_EQ(first["bits"], 3004);
  EXPECT_EQ(second["bits"], 4);
  EXPECT_GT(first["bitErrors"].get<int>(), 0);
  EXPECT_GT(first["violations"].get<int>(), 0);
  EXPECT_LT(first["eyeOpening"].get<double>(), 0.0);
  EXPECT_EQ(channels({"--ebn0", "2", "--seed", "5"}).first, first);
  EXPECT_NE(channels({"--ebn0", "2", "--seed", "6"}).first, first);
  // A decimal comma, as a Russian learner types it, reads as the point does.
  EXPECT_EQ(channels({"--ebn0", "2,5", "--cutoff", "0,5"}),
            channels({"--ebn0", "2.5", "--cutoff", "0.5"}));
  // A band alone: no noise, and Manchester read through a band of the bit rate, its eye narrowed.
  const auto banded = channels({"--cutoff", "1"}).first;
  EXPECT_EQ(banded["bitErrors"], 0);
  EXPECT_EQ(banded["berTheory"], 0);
  EXPECT_GT(banded["eyeOpening"].get<double>(), 0.0);
  EXPECT_LT(banded["eyeOpening"].get<double>(), 1.0);
  EXPECT_TRUE(channels({}).first.is_null());

  struct Refusal {
    std::vector<std::string> Args;
    std::string ErrorPart;
  };
  const Refusal refusals[] = {
      {{"--ebn0", "abc"}, "«abc» — не число децибел и не inf"},
      {{"--ebn0", "nan"}, "«nan» — не число децибел и не inf"},
      {{"--ebn0", "61"}, "Eb/N0 должно лежать от -20 до 60 дБ"},
      {{"--cutoff", "0"}, "Полоса канала fc должна лежать от 0,01 до 100"},
      {{"--cutoff", "x"}, "--cutoff: «x» — не число"},
      {{"--cutoff", "0.5.1"}, "--cutoff: «0.5.1» — не число"},
      {{"--cutoff", "1e999"}, "Полоса канала fc должна лежать от 0,01 до 100"},
  };
  for (const Refusal& refusal : refusals) {
    const CliRun run = Cli(refusal.Args);
    EXPECT_EQ(run.Status, UsageStatus) << refusal.ErrorPart;
    EXPECT_TRUE(run.Out.empty());
    EXPECT_NE(run.Err.find(refusal.ErrorPart), std::string::npos) << run.Err;
  }
}

// --session reads the sequences, codes and commas of a session file; the command line's own
// sequences and codes win over it; a file that is no session is refused with its reason.
TEST(Cli, SessionFilesGiveTheInputs) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "torival-cli-session";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "lesson.torival").string();
  // A name outside ASCII, as a learner's own files have.
  const std::string bits = (folder / "Последовательность.txt").string();
  std::ofstream(bits) << "111000111000\n";
  std::ofstream(path) << R"({"format":"torival-session","version":1,"seq1":"100111010001",)"
                      << R"("code1":"manchester","seq2":"0110","code2":"ami","commas":true,)"
                      << R"("conventions1":{"manchester":"up"}})";
  struct Case {
    const char* Name;
    std::vector<std::string> Extra;
    std::string Seq1;
    std::string Seq2;
    int Code1;
    int Code2;
    std::string Manchester1 = "up";  ///< conventions1's, from the session unless given
    std::string FirstMark2 = "+1";
  };
  const Case cases[] = {
      {"the session alone", {}, "100111010001", "0110", 4, 2},
      {"sequence 2 and code 1 given",
       {"--seq2", "11", "--code1", "nrz"},
       "100111010001",
       "11",
       1,
       2},
      {"sequence 1 from a file", {"--seq1-file", bits}, "111000111000", "0110", 4, 2},
      {"conventions given",
       {"--conventions1", "", "--conventions2", "firstMark=-1"},
       "100111010001",
       "0110",
       4,
       2,
       "down",
       "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = {"--session", path};
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    const CliRun run = Cli(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto json = nlohmann::json::parse(run.Out);
    EXPECT_EQ(json["seq1"], c.Seq1);
    EXPECT_EQ(json["seq2"], c.Seq2);
    EXPECT_EQ(json["code1"], c.Code1);
    EXPECT_EQ(json["code2"], c.Code2);
    EXPECT_EQ(json["conventions1"]["manchester"], c.Manchester1);
    EXPECT_EQ(json["conventions2"]["firstMark"], c.FirstMark2);
    EXPECT_EQ(json["conventions2"].size(), ConventionKinds().size());
    EXPECT_NE(json["pages"]["coded4b5b"]["shown"].get<std::string>().find(','), std::string::npos)
        << "commas from the session";
  }
  // The channel a session shows passes both sequences; the command line's settings win.
  std::ofstream(path) << R"({"format":"torival-session","version":1,"seq1":"100111010001",)"
                      << R"("seq2":"0110","channel":{"shown":true,"noisy":true,"ebn0":"3",)"
                      << R"("seed":"7","limited":true,"cutoff":"0,3"}})";
  const auto channelOf = [](const std::vector<std::string>& args) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    return run.Status == 0 ? nlohmann::json::parse(run.Out)["channel1"] : nlohmann::json();
  };
  EXPECT_EQ(channelOf({"--session", path}),
            channelOf({"--seq1", "100111010001", "--seq2", "0110", "--ebn0", "3", "--seed", "7",
                       "--cutoff", "0.3"}));
  EXPECT_EQ(channelOf({"--session", path, "--ebn0", "inf", "--seed", "2"}),
            channelOf({"--seq1", "100111010001", "--seq2", "0110", "--ebn0", "inf", "--seed",
                       "2", "--cutoff", "0.3"}));
  std::ofstream(path) << R"({"format":"torival-session","version":1,"channel":{"shown":false}})";
  EXPECT_FALSE(nlohmann::json::parse(Cli({"--session", path}).Out).contains("channel1"));
  std::ofstream(path) << R"({"format":"torival-session","version":1,"channel":{"shown":true,)"
                      << R"("seed":"-1"}})";
  const CliRun badSeed = Cli({"--session", path});
  EXPECT_EQ(badSeed.Status, 2);
  EXPECT_NE(badSeed.Err.find("Зерно шума"), std::string::npos) << badSeed.Err;
  std::ofstream(path) << R"({"format":"torival-session","version":99})";
  const CliRun newer = Cli({"--session", path});
  EXPECT_EQ(newer.Status, 2);
  EXPECT_TRUE(newer.Out.empty());
  EXPECT_NE(newer.Err.find("lesson.torival"), std::string::npos) << newer.Err;
  EXPECT_NE(newer.Err.find("версия формата 99"), std::string::npos) << newer.Err;
  std::filesystem::remove_all(folder);
}

/** A stream buffer that takes `room` bytes and fails after them, as a full disk does. */
class FullDisk : public std::streambuf {
 public:
  explicit FullDisk(std::size_t room) : Room(room) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (Room == 0) return traits_type::eof();
    --Room;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    const auto taken = std::min<std::streamsize>(n, static_cast<std::streamsize>(Room));
    Room -= static_cast<std::size_t>(taken);
    return taken;
  }

 private:
  std::size_t Room;
};

// Every output that cannot be written is said, the help, the version and a sheet too.
TEST(Cli, AFailedWriteIsAnErrorNotASuccess) {
  const std::vector<std::string> commands[] = {
      {"--seq1", "100111010001"}, {"--help"}, {"--version"}, {"--sheet", "3"}};
  for (const std::vector<std::string>& args : commands) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{100}, std::size_t{3000}}) {
      SCOPED_TRACE(args.front() + " " + std::to_string(room));
      if (args.front() == "--version" && room > 0) continue;
      FullDisk disk(room);
      std::ostream out(&disk);
      std::ostringstream err;
      EXPECT_EQ(RunCli(args, out, err), FailureStatus);
      EXPECT_NE(err.str().find("torival-cli: не удалось записать вывод"), std::string::npos)
          << err.str();
    }
  }
}

TEST(Cli, FilesAtAndPastTheirLimits) {
  struct Case {
    std::string Name;
    std::string Content;
    int Status;
    std::string ErrorPart;
  };
  const std::string tooLong(MaxSequenceLength + 1, '1');
  const Case cases[] = {
      {"empty", "", 0, ""},
      {"line-break", "\n", 0, ""},
      {"too-long", tooLong, UsageStatus, "длиннее 1048576 символов"},
      {"too-long-with-break", tooLong + "\r\n", UsageStatus, "длиннее 1048576 символов"},
      {"nul",
       std::string("01\0"
                   "1",
                   4),
       UsageStatus, "'U+0000' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    const std::string path = ::testing::TempDir() + "torival_cli_" + c.Name + ".txt";
    {
      std::ofstream file(path, std::ios::binary);
      file << c.Content;
    }
    const CliRun run = Cli(
        {"--seq1", "100111010001", "--seq2-file", path, "--format", "csv", "--what", "levels2"});
    EXPECT_EQ(run.Status, c.Status) << c.Name << ": " << run.Err;
    if (c.Status == 0) {
      EXPECT_EQ(run.Out, "k,level\n") << c.Name << ": an empty sequence 2";
    } else {
      EXPECT_TRUE(run.Out.empty()) << c.Name;
      EXPECT_NE(run.Err.find(c.ErrorPart), std::string::npos) << c.Name << ": " << run.Err;
    }
  }
  const CliRun zeros = Cli({"--seq1-file", "/dev/zero"});
  EXPECT_EQ(zeros.Status, UsageStatus);
  // An endless device is read no further than the longest sequence's bytes.
  EXPECT_NE(zeros.Err.find("«zero»: файл больше 4 МиБ"), std::string::npos) << zeros.Err;
}

TEST(Cli, AnExerciseAndTheCheckOfAnAnswer) {
  const Exercise exercise = *MakeExercise("hamming", 17);
  std::string wrongData = *exercise.Answer.Data;
  wrongData[1] = wrongData[1] == '0' ? '1' : '0';
  const std::string right = "{\"position\": " + std::to_string(*exercise.Answer.Position) +
                            ", \"data\": \"" + *exercise.Answer.Data + "\"}";
  const std::string wrong = "{\"position\": " + std::to_string(*exercise.Answer.Position) +
                            ", \"data\": \"" + wrongData + "\"}";
  struct Case {
    std::vector<std::string> Args;
    std::string Part;  ///< of the JSON's end
  };
  const Case cases[] = {
      {{"--exercise", "hamming", "--seed", "17"}, ",\"exercise\":" + ExerciseJson(exercise) + "}\n"},
      {{"--exercise", "hamming", "--seed", "17", "--answer", right},
       ",\"check\":{\"correct\":true,\"wrong\":[],\"fields\":[],\"why\":\"\"}}\n"},
      {{"--exercise", "hamming", "--seed", "17", "--answer", wrong},
       ",\"check\":{\"correct\":false,\"wrong\":[2],\"fields\":[\"data\"],\"why\":\"\"}}\n"},
      // An answer of the wrong shape, or a number out of its field's range, is marked wrong
      // with its reason, never read as some other number.
      {{"--exercise", "hamming", "--seed", "17", "--answer", "{\"position\": 1}"},
       "\"data\"],\"why\":\"Нет ответа: Биты данных (строка из цифр 0 и 1).\"}}\n"},
      {{"--exercise", "hamming", "--seed", "17", "--answer",
        R"({"position": 9223372036854775808, "data": "0000"})"},
       "\"why\":\"Поле «position»: ожидается целое число от 0 до 7.\"}}\n"},
      {{"--exercise", "multiply", "--seed", "17", "--answer", R"({"positions": [0]})"},
       "\"fields\":[\"positions\"],\"why\":\"Поле «positions»: ожидается список номеров позиций (целых чисел от 1).\"}}\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.Args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    ASSERT_GE(run.Out.size(), c.Part.size());
    EXPECT_EQ(run.Out.substr(run.Out.size() - c.Part.size()), c.Part);
  }

  struct Refusal {
    std::vector<std::string> Args;
    std::string ErrorPart;
  };
  const Refusal refusals[] = {
      {{"--exercise", "spelling"}, "«spelling»"},
      {{"--exercise", "hamming", "--answer", "[]"}, "--answer:"},
      {{"--answer", right}, "--answer требует --exercise"},
      {{"--exercise", "hamming", "--format", "csv", "--what", "pages"}, "--exercise требует --format json"},
      {{"--format", "markdown"}, "--format markdown требует --sheet"},
      {{"--sheet", "3", "--format", "json"}, "--sheet требует --format text | markdown"},
      {{"--sheet", "0"}, "--sheet: «0» — не целое число от 1 до 1000"},
      {{"--sheet", "2x"}, "--sheet: «2x» — не целое число"},
  };
  for (const Refusal& r : refusals) {
    const CliRun run = Cli(r.Args);
    EXPECT_EQ(run.Status, UsageStatus) << r.Args.front();
    EXPECT_TRUE(run.Out.empty()) << r.Args.front();
    EXPECT_NE(run.Err.find(r.ErrorPart), std::string::npos) << run.Err;
  }
}

TEST(Cli, ASheetOfVariantsOfOneKindOrOfEvery) {
  const CliRun one = Cli({"--sheet", "2", "--seed", "40", "--exercise", "block4b5b"});
  ASSERT_EQ(one.Status, 0) << one.Err;
  std::vector<Exercise> variants = {*MakeExercise("block4b5b", 40), *MakeExercise("block4b5b", 41)};
  EXPECT_EQ(one.Out, ExerciseSheet(variants, false));
  const CliRun every = Cli({"--sheet", "9", "--format", "markdown"});
  ASSERT_EQ(every.Status, 0) << every.Err;
  std::vector<Exercise> inTurn;
  for (std::size_t i = 0; i < 9; ++i) {
    inTurn.push_back(*MakeExercise(ExerciseKinds()[i % ExerciseKinds().size()].Key, 1 + i));
  }
  EXPECT_EQ(every.Out, ExerciseSheet(inTurn, true));
  // «Любое» numbers and orders a sheet as every kind in turn does, in every edition.
  EXPECT_EQ(Cli({"--sheet", "9", "--format", "markdown", "--exercise", "any"}).Out, every.Out);
  // Set by sequence 1's conventions, given or a session's.
  const Conventions turned = ConventionsOfList("firstMark=-1,start=-1");
  const std::string expected = ExerciseSheet(SheetExercises("encode", 5, 12, turned), false);
  EXPECT_NE(expected, ExerciseSheet(SheetExercises("encode", 5, 12), false));
  const CliRun given = Cli({"--sheet", "12", "--seed", "5", "--exercise", "encode",
                            "--conventions1", "firstMark=-1,start=-1"});
  EXPECT_EQ(given.Out, expected);
  const std::filesystem::path session =
      std::filesystem::temp_directory_path() / "torival-cli-sheet.torival";
  std::ofstream(session) << R"({"format":"torival-session","version":1,)"
                         << R"("conventions1":{"firstMark":"-1","start":"-1"}})";
  EXPECT_EQ(Cli({"--sheet", "12", "--seed", "5", "--exercise", "encode", "--session",
                 session.string()})
                .Out,
            expected);
  std::filesystem::remove(session);
}

// Sequence 1 under several codes at once: each as a run with that code alone gives it, by
// sequence 1's conventions; what cannot be compared is refused.
TEST(Cli, CodesComparedEachAsItsOwnRunGivesIt) {
  const std::string bits = "1011000011000000101";
  const std::vector<std::string> codes = {"nrz", "ami", "manchester", "hdb3", "cmi", "miller"};
  std::string list;
  for (const std::string& code : codes) list += (list.empty() ? "" : ",") + code;
  const CliRun compared = Cli({"--seq1", bits, "--conventions1", "firstMark=-1,manchester=up", "--compare", list});
  ASSERT_EQ(compared.Status, 0) << compared.Err;
  const nlohmann::json all = nlohmann::json::parse(compared.Out)["compare"];
  ASSERT_EQ(all.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    const nlohmann::json alone = nlohmann::json::parse(
        Cli({"--seq1", bits, "--code1", codes[i], "--conventions1", "firstMark=-1,manchester=up", "--properties"}).Out);
    EXPECT_EQ(all[i]["code"], codes[i]);
    EXPECT_EQ(all[i]["levels"], alone["levels1"]);
    EXPECT_EQ(all[i]["spectrum"], alone["spectrum1"]);
    EXPECT_EQ(all[i]["properties"], alone["properties1"]);
  }
  // By the combo box's name too.
  EXPECT_EQ(Cli({"--seq1", bits, "--compare", "Код CMI,nrz"}).Status, 0);
  for (const auto& [args, says] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--compare", "nrz,nrz"}, "«nrz»"},
           {{"--compare", "nrz,morse"}, "«morse»"},
           {{"--compare", "nrz,ami,rz,manchester,nrzi,mlt3,hdb3"}, "не больше 6"},
           {{"--compare", "nrz", "--format", "csv", "--what", "pages"}, "--compare требует --format json"}}) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.Status, UsageStatus) << says;
    EXPECT_NE(run.Err.find(says), std::string::npos) << run.Err;
  }
}

/** A class's files in a folder of their own: a roster, a secret's file, what a command wrote. */
class ClassFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("torival-class-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    Write("roster.csv", "id,name,group\ns1,Анна,ИКТ-21\ns2,Борис,ИКТ-21\ns3,Вера,ИКТ-22\n");
    Write("secret.txt", "осенний секрет\n");
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  std::string Path(const std::string& name) const { return (Folder / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Folder / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  ClassTest Made(const std::string& plan = "all") const {
    return MakeClassTest(ReadTestPlan(plan), ReadRoster(Read("roster.csv")), "осенний секрет");
  }
  std::vector<std::string> Test(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--test", "all", "--roster", Path("roster.csv"), "--secret-file",
                                     Path("secret.txt")};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::filesystem::path Folder;
};

TEST_F(ClassFiles, ATestIsMadeForARosterFromASecretAndWrittenWhole) {
  const ClassTest test = Made();
  const CliRun json = Cli(Test({}));
  ASSERT_EQ(json.Status, 0) << json.Err;
  EXPECT_EQ(json.Out, ClassTestJson(test, false));
  // The secret on the command line or in a file (its final line break aside) is the same.
  EXPECT_EQ(Cli({"--test", "all", "--roster", Path("roster.csv"), "--secret", "осенний секрет"}).Out,
            json.Out);
  EXPECT_EQ(Cli(Test({"--key"})).Out, ClassTestJson(test, true));
  EXPECT_EQ(Cli(Test({"--format", "markdown"})).Out, ClassTestMarkdown(test, false));
  // A test file for the screen, written by the program itself through a temporary file.
  const CliRun file = Cli(Test({"--format", "test", "--output", Path("class.torival-test")}));
  ASSERT_EQ(file.Status, 0) << file.Err;
  EXPECT_TRUE(file.Out.empty());
  EXPECT_EQ(Read("class.torival-test"), TestFileText(test));
  // One learner's.
  const CliRun one = Cli(Test({"--format", "test", "--learner", "s2"}));
  EXPECT_EQ(ReadTestFile(one.Out).Learners.size(), 1U);
  EXPECT_EQ(ReadTestFile(one.Out).Learners[0].Who.Name, "Борис");
  for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
  }
}

TEST_F(ClassFiles, AClassIsMarkedInOneCommand) {
  const ClassTest test = Made();
  const OpenedTest opened = ReadTestFile(TestFileText(test));
  std::vector<std::vector<std::string>> typed;
  for (const Exercise& question : test.Learners[0].Questions) {
    std::vector<std::string> boxes;
    for (const ExerciseFieldKind* field : AskedFields(question.Answer)) boxes.push_back(FieldText(*field, question.Answer));
    typed.push_back(boxes);
  }
  Write("s1.torival-answers", AnswerFileText(opened, opened.Learners[0], typed));
  Write("paper.csv", "id,number,answer\ns2,1,+1 -1\ns3,7,\"1; 0000\"\n");
  const std::vector<HandedIn> handed = {ReadAnswerFile(Read("s1.torival-answers"), Path("s1.torival-answers")),
                                        ReadPaperAnswers(Read("paper.csv"), Path("paper.csv"))[0],
                                        ReadPaperAnswers(Read("paper.csv"), Path("paper.csv"))[1]};
  const ClassMarks marks = MarkClass(test, handed);
  const CliRun json = Cli(Test({"--grade", Path("s1.torival-answers"), Path("paper.csv")}));
  ASSERT_EQ(json.Status, 0) << json.Err;
  EXPECT_EQ(json.Out, MarksJson(marks));
  EXPECT_EQ(marks.Learners[0].Score, marks.Learners[0].OutOf);
  EXPECT_EQ(Cli(Test({"--grade", Path("s1.torival-answers"), Path("paper.csv"), "--format", "csv"})).Out,
            MarksCsv(marks));
  // Answers to another test are said, and not marked.
  const CliRun other = Cli({"--test", "encode", "--roster", Path("roster.csv"), "--secret", "x", "--grade",
                            Path("s1.torival-answers")});
  EXPECT_EQ(other.Status, 0);
  EXPECT_NE(other.Err.find("ответы к другому тесту"), std::string::npos) << other.Err;
}

TEST_F(ClassFiles, WhatATeacherGetsWrongIsRefusedSayingWhy) {
  Write("twice.csv", "id,name\ns1,Анна\ns1,Борис\n");
  const std::string roster = Path("roster.csv");
  struct Case {
    std::vector<std::string> Args;
    std::string Says;
  };
  const std::vector<Case> cases = {
      {{"--test", "all", "--secret", "x"}, "--test требует --roster"},
      {{"--test", "all", "--roster", roster}, "--test требует --secret | --secret-file"},
      {{"--roster", roster, "--secret", "x"}, "--roster требует --test"},
      {{"--test", "all", "--roster", roster, "--secret", "x", "--secret-file", Path("secret.txt")},
       "--secret нельзя вместе с --secret-file"},
      {{"--test", "all", "--roster", Path("twice.csv"), "--secret", "x"},
       "Строка 3 списка учащихся: id «s1» уже был в строке 2"},
      {{"--test", "all", "--roster", roster, "--secret", ""}, "--secret: пустое значение"},
      {{"--test", "spelling", "--roster", roster, "--secret", "x"}, "«spelling»"},
      {{"--test", "all", "--roster", roster, "--secret", "x", "--codes", "morse"}, "«morse»"},
      {{"--test", "all", "--roster", roster, "--secret", "x", "--learner", "s9"}, "«s9»"},
      {{"--test", "all", "--roster", roster, "--secret", "x", "--format", "pdf"},
       "--format pdf требует --output"},
      {{"--test", "all", "--roster", roster, "--secret", "x", "--key", "--format", "test"},
       "--key требует --format json | markdown | pdf"},
      {{"--test", "all", "--roster", roster, "--secret", "x", "--grade", roster, "--key"},
       "--grade нельзя вместе с --key"},
      {{"--test", "all", "--roster", roster, "--secret", "x", "--grade", Path("none.csv")}, "none.csv"},
      {{"--format", "test"}, "--format test требует --test"},
      {{"--format", "moodle"}, "--format moodle требует --test"},
      {{"--report"}, "--report требует --output"},
      {{"--name", "Анна"}, "--name требует --report"},
      {{"--report", "--output", Path("r.pdf"), "--steps", "line1"}, "--report нельзя вместе с --steps"},
      {{"--report", "--output", Path("r.pdf"), "--task", std::string(501, 'x')}, "до 500 знаков"},
      {{"--page", "https://lab.example/"}, "--page требует --format links | moodle"},
      {{"--sheet", "3", "--page", "https://lab.example/"}, "--page требует --format links | moodle"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.Args);
    EXPECT_EQ(run.Status, UsageStatus) << c.Says;
    EXPECT_TRUE(run.Out.empty()) << c.Says;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
  }
  // An output that cannot be written is said with its reason, and leaves nothing behind.
  const CliRun unwritten = Cli({"--test", "all", "--roster", roster, "--secret", "x", "--output",
                                Path("missing/test.json")});
  EXPECT_EQ(unwritten.Status, FailureStatus);
  EXPECT_NE(unwritten.Err.find("Не удалось записать файл"), std::string::npos) << unwritten.Err;
}

TEST(Cli, StepsOfACodedFormOrALineCode) {
  const std::string bits = "110000101100";
  const CodedFormKind& hamming = CodedFormKinds()[*CodedFormIndex("codedHamming")];
  struct Case {
    std::vector<std::string> Args;
    std::string Part;  ///< of the JSON's end
  };
  const std::vector<CodingStep> hdb3 = LineSteps(bits, LineCode::Hdb3);
  const Case cases[] = {
      {{"--seq1", bits, "--steps", "codedHamming"},
       ",\"steps\":" + StepsJson(FormSteps(bits, hamming)) + "}\n"},
      {{"--seq1", bits, "--seq2", bits, "--code2", "hdb3", "--steps", "line2"},
       ",\"steps\":" + StepsJson(hdb3) + ",\"substitutions\":" +
           SubstitutionsJson(SubstitutionsOf(hdb3)) + "}\n"},
      // MLT-3 has a machine but substitutes nothing.
      {{"--seq1", bits, "--code1", "mlt3", "--steps", "line1"},
       ",\"steps\":" + StepsJson(LineSteps(bits, LineCode::Mlt3)) + "}\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.Args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    ASSERT_GE(run.Out.size(), c.Part.size());
    EXPECT_EQ(run.Out.substr(run.Out.size() - c.Part.size()), c.Part) << c.Args.back();
  }
  EXPECT_NE(Cli({"--seq1", bits, "--seq2", bits, "--code2", "hdb3", "--steps", "line2"}).Out.find(
                R"("substitutions":[{"bit":3,"pulses":[{"at":3,"mark":"B"},{"at":6,"mark":"V"}]}])"),
            std::string::npos);
  const CliRun csv = Cli({"--steps", "line1", "--format", "csv", "--what", "pages"});
  EXPECT_EQ(csv.Status, UsageStatus);
  EXPECT_NE(csv.Err.find("--steps требует --format json"), std::string::npos) << csv.Err;
  const CliRun unknown = Cli({"--steps", "line3"});
  EXPECT_EQ(unknown.Status, UsageStatus);
  EXPECT_TRUE(unknown.Out.empty());
}

TEST(Cli, AnUnknownCodeFallsBackAndSaysSo) {
  struct Case {
    std::vector<std::string> Args;
    int Code1;
    int Code2;
    std::string Said;
  };
  const Case cases[] = {
      {{"--code1", "manchster"},
       5,
       1,
       "torival-cli: неизвестный код «manchster»; последовательность 1 получает «Код Миллера»\n"},
      {{"--code2", "miller"},
       5,
       1,
       "torival-cli: код Миллера есть только у последовательности 1; последовательность 2 "
       "получает «Потенциальный код NRZ»\n"},
      {{"--code2", "Код Миллера"},
       5,
       1,
       "torival-cli: код Миллера есть только у последовательности 1; последовательность 2 "
       "получает «Потенциальный код NRZ»\n"},
      {{"--code2", "ami "},
       5,
       1,
       "torival-cli: неизвестный код «ami »; последовательность 2 получает «Потенциальный код "
       "NRZ»\n"},
      {{"--code1", "ami", "--code2", "Манчестерский код"}, 2, 4, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--seq1", "100111010001"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const CliRun run = Cli(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto json = nlohmann::json::parse(run.Out);
    EXPECT_EQ(json["code1"], c.Code1) << c.Args[1];
    EXPECT_EQ(json["code2"], c.Code2) << c.Args[1];
    EXPECT_EQ(run.Err, c.Said);
  }
}

// The report of a session is one, whichever edition writes it: torival-cli's of a session file
// is the bytes the window and the page write of that session (SessionReportPdf), a code other
// than a field's fallback, the theory, a channel and another tab among what it shows.
TEST_F(ClassFiles, ASessionsReportIsTheOneEveryEditionWrites) {
  SessionState session;
  session.Sequences[0].Text = "1011000011000000101";
  session.Sequences[0].Code = LineCode::Hdb3;
  session.Sequences[1].Text = "01101100";
  session.Sequences[1].Code = LineCode::Manchester;
  session.Theory = true;
  session.Tab = CodedFormKinds()[4].Key;
  session.ChannelShown = true;
  session.Channel.Limited = true;
  session.Report = {"Анна Петрова", "ИКТ-21", "Вариант 7"};
  Write("lab.torival", WriteSession(session));
  const CliRun run = Cli({"--session", Path("lab.torival"), "--report", "--output", Path("lab.pdf")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string written = Read("lab.pdf");
  EXPECT_TRUE(written.starts_with("%PDF-1.4"));
  EXPECT_EQ(written, SessionReportPdf(ReadSession(WriteSession(session)), {}));
}

}  // namespace
}  // namespace torival
