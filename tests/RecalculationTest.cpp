// The recalculation's stages and its catalogue.

#include "recalc/Recalculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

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
    std::string Sequence1;
    std::string Sequence2;
    RecalcParts Parts;
    int Total;
  };
  const Case cases[] = {
      {"both sequences", "100111010001", "0110", {}, 2 * SweepPointCount},
      {"sequence 1 empty fills both", "", "0110", {}, 2 * SweepPointCount},
      {"sequence 2 empty", "100111010001", "", {}, SweepPointCount},
      {"one spectrum asked for", "100111010001", "0110", {true, true, false, true},
       SweepPointCount},
      {"no spectrum", "100111010001", "0110", {true, true, false, false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SweepProgress progress;
    RecalcInput input;
    input.Sequence1 = c.Sequence1;
    input.Sequence2 = c.Sequence2;
    input.Parts = c.Parts;
    input.Progress = &progress;
    RecalcResult run = ApplyRules(input);
    LoadLevels(run);
    EncodeForms(run, input.Commas);
    MapCodes(run, input);
    EXPECT_EQ(ProgressTotal(run, input.Parts), c.Total);
    ComputeCurves(run, input);
    EXPECT_EQ(progress.Frequencies, c.Total);
  }
}

// A stage that fails leaves what the stages before it did: the input rules were applied (and
// call for their notice) though a letter in sequence 2 stops the run.
TEST(Recalculation, AFailingStageLeavesTheEarlierOnes) {
  RecalcInput input;
  input.Sequence1 = "101";
  input.Sequence2 = "01x";
  RecalcResult run = ApplyRules(input);
  EXPECT_TRUE(run.Sequence1WasShort);
  EXPECT_EQ(run.Sequence1, DefaultPattern);
  EXPECT_THROW(LoadLevels(run), RunError);
  EXPECT_EQ(run.Sequence1, DefaultPattern);
  EXPECT_THROW(Recalculate(input), RunError);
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
    EXPECT_FALSE(kind.Caption.empty());
    EXPECT_FALSE(kind.Rule().empty()) << kind.Key;
  }
  EXPECT_EQ(keys.size(), CodedFormCount);
  EXPECT_EQ(stems.size(), CodedFormCount);
  EXPECT_EQ(tabs, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Catalogue, EveryLineCodeHasAKeyThatNamesIt) {
  for (const LineCodeKind& kind : LineCodeKinds()) {
    EXPECT_EQ(LineCodeOfKey(kind.Key), kind.Code);
    EXPECT_EQ(&KindOf(kind.Code), &kind);
    EXPECT_FALSE(kind.Rule().empty());
  }
  EXPECT_EQ(LineCodeOfKey("Код Миллера"), std::nullopt);
}

}  // namespace
}  // namespace torival
