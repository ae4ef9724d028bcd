// The recalculation's stages and its catalogue.

#include "recalc/Recalculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "recalc/Catalogue.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"

namespace torival {
namespace {

// The progress of the curves reaches exactly the total the stages announce: the page's bar is
// full when the last sweep ends, not before.
TEST(Recalculation, ProgressReachesExactlyItsTotal) {
  struct Case {
    const char* Name;
    std::array<std::string, 2> Texts;
    std::array<CurveParts, 2> Parts;
    SweepBlocks Frequencies;
    int Total;
  };
  const CurveParts swept;
  const CurveParts unswept{.Spectrum = false};
  const Case cases[] = {
      {"both sequences", {"100111010001", "0110"}, {swept, swept}, {}, 2 * SweepPointCount},
      {"sequence 1 empty fills both", {"", "0110"}, {swept, swept}, {}, 2 * SweepPointCount},
      {"sequence 2 empty", {"100111010001", ""}, {swept, swept}, {}, SweepPointCount},
      {"one spectrum asked for", {"100111010001", "0110"}, {unswept, swept}, {}, SweepPointCount},
      {"no spectrum", {"100111010001", "0110"}, {unswept, unswept}, {}, 0},
      {"a part of the frequencies",
       {"100111010001", "0110"},
       {swept, swept},
       {10, 3},
       2 * 3 * SweepBlockSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SweepProgress progress;
    RecalcInput input;
    for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
      input.Sequences[i].Text = c.Texts[i];
      input.Sequences[i].Parts = c.Parts[i];
    }
    input.Frequencies = c.Frequencies;
    input.Progress = &progress;
    std::optional<int> announced;
    Recalculate(input, [&](RecalcStage stage, const RecalcResult& run) {
      if (stage == RecalcStage::Codes) announced = ProgressTotal(run, input);
    });
    EXPECT_EQ(announced, c.Total);
    EXPECT_EQ(progress.Frequencies, c.Total);
  }
}

// Workers that share a sweep lay their parts end to end: that must be the whole sweep, float for
// float, whatever the split, for every code (AMI's count of ones runs on into sequence 2 in every
// part alike).
TEST(Recalculation, PartsOfTheFrequenciesMakeTheWholeSpectrum) {
  const int blocks = SweepPointCount / SweepBlockSize;
  // Even and uneven shares for 1, 2, 4 and 8 workers.
  std::vector<std::vector<int>> splits = {{0, blocks}, {0, blocks / 2, blocks}, {0, 1}};
  for (int share : {blocks / 3, 2 * blocks / 3, blocks}) splits.back().push_back(share);
  splits.emplace_back();
  for (int worker = 0; worker <= 8; ++worker) splits.back().push_back(worker * blocks / 8);
  for (const LineCodeDefinition& code : LineCodeDefinitions()) {
    RecalcInput input;
    input.Sequences[0].Text = "1001110100010111001010110";
    input.Sequences[1].Text = "0111010";
    input.Sequences[0].Coding.Code = code.Code;
    input.Sequences[1].Coding.Code = LineCode::Ami;
    const RecalcResult whole = Recalculate(input);
    for (const std::vector<int>& split : splits) {
      SCOPED_TRACE(std::string(code.Key) + ", " + std::to_string(split.size() - 1) + " parts");
      std::vector<SamplePoint> first;
      std::vector<SamplePoint> second;
      for (std::size_t p = 0; p + 1 < split.size(); ++p) {
        input.Frequencies = {split[p], split[p + 1] - split[p]};
        const RecalcResult part = Recalculate(input);
        first.insert(first.end(), part.Sequences[0].Sweep.Points.begin(),
                     part.Sequences[0].Sweep.Points.end());
        second.insert(second.end(), part.Sequences[1].Sweep.Points.begin(),
                      part.Sequences[1].Sweep.Points.end());
      }
      ASSERT_EQ(first.size(), whole.Sequences[0].Sweep.Points.size());
      ASSERT_EQ(second.size(), whole.Sequences[1].Sweep.Points.size());
      for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].X, whole.Sequences[0].Sweep.Points[i].X) << i;
        EXPECT_EQ(first[i].Y, whole.Sequences[0].Sweep.Points[i].Y) << i;
        EXPECT_EQ(second[i].Y, whole.Sequences[1].Sweep.Points[i].Y) << i;
      }
    }
  }
}

// Every caller sees the stages in one order, each once, and only those asked for; a stage that
// fails ends the run after the ones before it, whose results were handed out: the input rules
// were applied (and call for their notice) though a letter in sequence 2 stops the run.
TEST(Recalculation, StagesComeInOrderAndAFailureLeavesTheEarlierOnes) {
  using enum RecalcStage;
  struct Case {
    const char* Name;
    const char* Second;
    bool CodedForms;
    std::vector<RecalcStage> Seen;
  };
  const Case cases[] = {
      {"every stage", "0110", true, {Rules, Levels, Forms, Codes, Curves}},
      {"without the coded forms", "0110", false, {Rules, Levels, Codes, Curves}},
      {"a letter in sequence 2", "01x", true, {Rules}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecalcInput input;
    input.Sequences[0].Text = "101";
    input.Sequences[1].Text = c.Second;
    input.CodedForms = c.CodedForms;
    std::vector<RecalcStage> seen;
    std::string first;
    const auto run = [&] {
      Recalculate(input, [&](RecalcStage stage, const RecalcResult& result) {
        seen.push_back(stage);
        if (stage == Rules) {
          EXPECT_TRUE(result.Sequence1WasShort);
          first = result.Sequences[0].Text;
        }
      });
    };
    if (c.Seen.size() == 1) {
      EXPECT_THROW(run(), RunError);
    } else {
      run();
    }
    EXPECT_EQ(seen, c.Seen);
    EXPECT_EQ(first, DefaultPattern);
  }
}

// The window places pages by their tab and torival-cli names them by key: each must be one of a
// kind.
TEST(Catalogue, CodedFormsHaveDistinctKeysNamesAndTabs) {
  std::set<std::string_view> keys;
  std::set<std::string_view> stems;
  std::set<int> tabs;
  for (const CodedFormKind& kind : CodedFormKinds()) {
    keys.insert(kind.Key);
    stems.insert(kind.Stem);
    tabs.insert(kind.Tab);
    EXPECT_FALSE(std::string_view(kind.Caption).empty());
    EXPECT_FALSE(kind.Rule(RuleUse::Tip).empty()) << kind.Key;
    EXPECT_FALSE(kind.Rule(RuleUse::Question).empty()) << kind.Key;
  }
  EXPECT_EQ(keys.size(), CodedFormCount);
  EXPECT_EQ(stems.size(), CodedFormCount);
  EXPECT_EQ(tabs, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(Catalogue, EveryLineCodeHasAKeyThatNamesIt) {
  for (const LineCodeDefinition& kind : LineCodeDefinitions()) {
    EXPECT_EQ(LineCodeOfKey(kind.Key), kind.Code);
    EXPECT_EQ(&DefinitionOf(kind.Code), &kind);
    EXPECT_FALSE(std::string_view(kind.Rule).empty());
  }
  EXPECT_EQ(LineCodeOfKey("Код Миллера"), std::nullopt);
}

}  // namespace
}  // namespace torival
