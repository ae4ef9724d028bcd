#include "Cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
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
      {{"--bogus"}, "usage: torival-cli"},
      {{"--format", "xml"}, "usage: torival-cli"},
      {{"--format", "csv"}, "--format csv needs --what"},
      {{"--what", "pages"}, "--what needs --format csv"},
      {{"--format", "csv", "--what", "everything"}, "usage: torival-cli"},
      {{"--seq1"}, "usage: torival-cli"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.Args);
    EXPECT_EQ(run.Status, UsageStatus) << c.Args.front();
    EXPECT_TRUE(run.Out.empty()) << c.Args.front();
    EXPECT_NE(run.Err.find(c.ErrorPart), std::string::npos) << run.Err;
  }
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

TEST(Cli, HelpDocumentsEveryOption) {
  const CliRun run = Cli({"--help"});
  EXPECT_EQ(run.Status, 0);
  for (const char* option : {"--seq1", "--seq2", "--seq1-file", "--seq2-file", "--code1", "--code2",
                             "--commas", "--format", "--what"}) {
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
  EXPECT_EQ(json["levels2"], nlohmann::json::parse("[-1]"));  // the mark sum carries over
}

TEST(Cli, CsvTablesHaveTheirHeadersAndQuoteCommas) {
  struct Case {
    std::string What;
    std::string Header;
    std::size_t Rows;
  };
  const Case cases[] = {
      {"waveform1", "t,y", 240},         {"waveform2", "t,y", 81},
      {"spectrum1", "w,amplitude", 800}, {"spectrum2", "w,amplitude", 800},
      {"levels1", "k,level", 12},        {"levels2", "k,level", 4},
      {"pages", "page,shown,plain", 6},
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

}  // namespace
}  // namespace torival
