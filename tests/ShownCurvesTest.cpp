// What the charts say: the readout, the vertical fit and the tables, which the window and the
// page both show from here.

#include "tool/ShownCurves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MappedBits.h"
#include "signal/BitInput.h"

namespace torival {
namespace {

SignalTrace TraceOf(const std::string& bits, LineCode code) {
  return SignalTrace(MappedBits(bits, code), code);
}

std::vector<std::string> Texts(const std::optional<Readout>& readout) {
  std::vector<std::string> texts;
  if (readout) {
    for (const ReadoutLine& line : readout->Lines) texts.push_back(line.Text);
  }
  return texts;
}

/** Sequence 1 "1100" in NRZ (a 1 sends -1), sequence 2 "10" in AMI, each with a short made-up
 * spectrum and a theory. */
ShownCurves TwoSequences() {
  ShownCurves shown;
  shown.Sequences[0] = {
      TraceOf("1100", LineCode::Nrz),
      {{0.5F, 0.25F}, {1.0F, 0.123456F}, {1.5F, 2.0F}},
      {{0.5F, 0.3F, 0.0F, 0.0F}, {1.0F, 0.4F, 0.0F, 0.0F}, {1.5F, 0.5F, 0.0F, 0.0F}},
      "1100"};
  shown.Sequences[1] = {
      TraceOf("10", LineCode::Ami), {{0.5F, 1.0F}, {1.0F, 0.0F}, {1.5F, 0.00001234F}}, {}, "10"};
  return shown;
}

TEST(ShownCurves, ReadoutsSayTheValuesUnderTheCursor) {
  struct Case {
    const char* Name;
    ChartKind Chart;
    double Key;
    bool Theory;
    bool SecondEmpty;
    std::vector<std::string> Lines;
    std::vector<std::optional<std::size_t>> Colours;
  };
  const std::optional<std::size_t> axis;
  const Case cases[] = {
      {"both signals",
       ChartKind::Signal,
       1.5,
       false,
       false,
       {"t = 1.5, k = 2", "1: -1", "2: 0"},
       {axis, 0, 1}},
      {"past sequence 2's end",
       ChartKind::Signal,
       2.25,
       false,
       false,
       {"t = 2.25, k = 3", "1: 1"},
       {axis, 0}},
      {"sequence 2 empty",
       ChartKind::Signal,
       0.3333333,
       false,
       true,
       {"t = 0.3333, k = 1", "1: -1"},
       {axis, 0}},
      {"before every signal", ChartKind::Signal, -0.5, false, false, {}, {}},
      {"after every signal", ChartKind::Signal, 4.5, false, false, {}, {}},
      {"nearest frequency",
       ChartKind::Spectrum,
       1.2,
       false,
       false,
       {"w = 1", "1: 0.1235", "2: 0"},
       {axis, 0, 1}},
      {"a tie takes the lower",
       ChartKind::Spectrum,
       1.25,
       false,
       false,
       {"w = 1", "1: 0.1235", "2: 0"},
       {axis, 0, 1}},
      {"beyond the last frequency",
       ChartKind::Spectrum,
       9.0,
       false,
       false,
       {"w = 1.5", "1: 2", "2: 1.234e-05"},
       {axis, 0, 1}},
      {"with the theory",
       ChartKind::Spectrum,
       0.4,
       true,
       false,
       {"w = 0.5", "1: 0.25", "теория 1: 0.3", "2: 1"},
       {axis, 0, 0, 1}},
      {"sequence 2 empty, spectrum",
       ChartKind::Spectrum,
       0.4,
       false,
       true,
       {"w = 0.5", "1: 0.25"},
       {axis, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ShownCurves shown = TwoSequences();
    shown.TheoryShown = c.Theory;
    if (c.SecondEmpty) shown.Sequences[1] = {};
    const std::optional<Readout> readout = shown.ReadoutAt(c.Chart, c.Key);
    EXPECT_EQ(Texts(readout), c.Lines);
    if (!readout) continue;
    std::vector<std::optional<std::size_t>> colours;
    for (const ReadoutLine& line : readout->Lines) colours.push_back(line.Sequence);
    EXPECT_EQ(colours, c.Colours);
  }
  ShownCurves shown = TwoSequences();
  shown.Sequences[0] = {};
  EXPECT_EQ(shown.SpectrumReadout(1.4)->CursorKey, 1.5F) << "the cursor stands on the frequency";
}

// Within a discrete line's main lobe (2π/N of it) the readout names the line, in the sequence's
// colour, after the amplitude: the unipolar codes' at w = 0, CMI's at 2π; elsewhere nothing.
TEST(ShownCurves, TheReadoutNamesADiscreteLine) {
  struct Case {
    const char* Name;
    LineCode Code;
    float W;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"unipolar NRZ at 0.4", LineCode::UnipolarNrz, 0.4F,
       {"w = 0.4", "1: 0.5", "1: дискретная линия при w = 0"}},
      {"unipolar NRZ at 1", LineCode::UnipolarNrz, 1.0F, {"w = 1", "1: 0.5"}},
      {"CMI at 6.3", LineCode::Cmi, 6.3F, {"w = 6.3", "1: 0.5", "1: дискретная линия при w = 2π"}},
      {"CMI at 0.4", LineCode::Cmi, 0.4F, {"w = 0.4", "1: 0.5"}},
      {"NRZ at 0.4", LineCode::Nrz, 0.4F, {"w = 0.4", "1: 0.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ShownCurves shown;
    // Twelve intervals: a lobe of 2π/12, about 0.52.
    shown.Sequences[0] = {TraceOf("110011001100", c.Code), {{c.W, 0.5F}}, {}, "110011001100"};
    EXPECT_EQ(Texts(shown.SpectrumReadout(c.W)), c.Lines);
  }
}

TEST(ShownCurves, TheKeyboardReadoutStepsThroughHalfBitsAndFrequencies) {
  struct Case {
    const char* Name;
    ChartKind Chart;
    std::optional<double> From;
    long long Steps;
    double Lower;
    double Upper;
    std::optional<double> Key;
  };
  constexpr long long beyond = 1LL << 40;
  const Case cases[] = {
      {"first press, to the right", ChartKind::Signal, std::nullopt, 1, 0.0, 4.0, 0.25},
      {"first press, to the left", ChartKind::Signal, std::nullopt, -1, 0.0, 4.0, 3.75},
      {"one half on", ChartKind::Signal, 0.25, 1, 0.0, 4.0, 0.75},
      {"from between keys", ChartKind::Signal, 1.3, 2, 0.0, 4.0, 2.25},
      {"held at the last", ChartKind::Signal, 3.75, 1, 0.0, 4.0, 3.75},
      {"End", ChartKind::Signal, 0.25, beyond, 0.0, 4.0, 3.75},
      {"Home", ChartKind::Signal, 3.75, -beyond, 0.0, 4.0, 0.25},
      {"within a zoomed view", ChartKind::Signal, std::nullopt, 1, 1.3, 2.1, 1.75},
      {"from outside the view", ChartKind::Signal, 0.25, 1, 1.3, 2.9, 2.25},
      {"a view past the signals", ChartKind::Signal, std::nullopt, 1, 5.0, 9.0, std::nullopt},
      {"a view wider than the signals", ChartKind::Signal, std::nullopt, -1, -3.0, 9.0, 3.75},
      {"frequencies", ChartKind::Spectrum, std::nullopt, 2, 0.0, 8.0, 1.0},
      {"frequencies from the last", ChartKind::Spectrum, 1.4, -beyond, 0.0, 8.0, 0.5},
      {"no frequency in view", ChartKind::Spectrum, std::nullopt, 1, 0.6, 0.9, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TwoSequences().KeyboardKey(c.Chart, c.From, c.Steps, c.Lower, c.Upper), c.Key);
  }
}

TEST(ShownCurves, TheVerticalFitSpansWhatIsInView) {
  struct Case {
    const char* Name;
    ChartKind Chart;
    double Lower;
    double Upper;
    std::optional<std::pair<double, double>> Range;
  };
  const Case cases[] = {
      {"both signals whole", ChartKind::Signal, 0.0, 4.0, std::pair{-1.1, 1.1}},
      // Within sequence 1's first bit no sample lies, yet its level is drawn there.
      {"inside one level", ChartKind::Signal, 0.2, 0.4, std::pair{-1.1, 1.1}},
      {"one level held into view", ChartKind::Signal, 2.2, 2.4, std::pair{0.95, 1.05}},
      {"no signal there", ChartKind::Signal, 5.0, 6.0, std::nullopt},
      {"spectrum points in view", ChartKind::Spectrum, 0.9, 1.6, std::pair{-0.1, 2.1}},
      {"no frequency in view", ChartKind::Spectrum, 0.6, 0.9, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<ValueRange> fitted = TwoSequences().FittedRange(c.Chart, c.Lower, c.Upper);
    ASSERT_EQ(fitted.has_value(), c.Range.has_value());
    if (!fitted) continue;
    EXPECT_NEAR(fitted->Low, c.Range->first, 1e-6);
    EXPECT_NEAR(fitted->High, c.Range->second, 1e-6);
  }
}

TEST(ShownCurves, TheSpectrumTableAddsTheTheoryOnlyWhileItShows) {
  ShownCurves shown = TwoSequences();
  EXPECT_EQ(shown.Csv(ChartKind::Spectrum).substr(0, 24), "w,amplitude1,amplitude2\n");
  shown.TheoryShown = true;
  const std::string table = shown.Csv(ChartKind::Spectrum);
  EXPECT_EQ(table.substr(0, table.find('\n')), "w,amplitude1,amplitude2,theory1,theory2");
  // Sequence 2 has no theory: its cells stay empty.
  EXPECT_NE(table.find(",0.3,\n"), std::string::npos) << table;
}

}  // namespace
}  // namespace torival
