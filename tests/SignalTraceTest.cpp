#include "MappedBits.h"
#include "signal/SignalTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "ReferenceWaveform.h"
#include "signal/BitInput.h"
#include "signal/LineCode.h"
#include "signal/Waveform.h"

namespace torival {
namespace {

std::string RandomBits(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bits(n, '0');
  for (char& c : bits) c = static_cast<char>('0' + random() % 2);
  return bits;
}

TEST(SampleClock, IsTheAccumulatedClockToWhereItStandsStill) {
  const SampleClock& clock = SampleClock::Get();
  float t = 0.0F;
  int64_t k = 0;
  for (;; ++k) {
    ASSERT_EQ(clock.TimeOf(k), t) << "sample " << k;
    const float next = NextSampleTime(t);
    if (next == t) break;
    t = next;
  }
  EXPECT_EQ(clock.Count(), k + 1);
  EXPECT_EQ(clock.TimeOf(k), 1048576.0F);
  EXPECT_EQ(clock.FirstAtOrAfter(0.0), 0);
  EXPECT_EQ(clock.FirstAtOrAfter(0.01), 1);
  EXPECT_EQ(clock.FirstAtOrAfter(2e6), clock.Count());
}

TEST(SignalTrace, GivesThePointsAndCountersOfTheWaveform) {
  std::vector<std::string> inputs = {
      "", "1", "01", "100111010001", "0192837465", RandomBits(3000, 1), std::string(700, '0')};
  for (const LineCode code : AllLineCodes()) {
    for (const std::string& bits : inputs) {
      const std::vector<float> levels = MappedBits(bits, code);
      const Waveform wave = ReferenceWaveform(levels, code);
      const SignalTrace trace(levels, code);
      const std::vector<SamplePoint> points = PlotWaveform(levels, code).Points;
      ASSERT_EQ(points.size(), wave.Points.size()) << bits.size() << " bits";
      for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(points[i].X, wave.Points[i].X) << "code " << LineCodeNumber(code) << ", " << i;
        ASSERT_EQ(points[i].Y, wave.Points[i].Y) << "code " << LineCodeNumber(code) << ", " << i;
      }
      EXPECT_EQ(trace.End().BitIndex, wave.BitIndex);
      EXPECT_EQ(trace.End().SampleTime, wave.SampleTime);
      EXPECT_EQ(trace.Points().size(), points.size());
    }
  }
}

TEST(SignalTrace, AtTheLongestSequenceTheClockStepsAsTheWaveformDoes) {
  const std::vector<float> levels = MappedBits(RandomBits(MaxSequenceLength, 2), LineCode::Miller);
  const Waveform wave = ReferenceWaveform(levels, LineCode::Miller);
  const Waveform fast = PlotWaveform(levels, LineCode::Miller);
  const SignalTrace trace(levels, LineCode::Miller);
  ASSERT_EQ(fast.Points.size(), wave.Points.size());
  for (std::size_t i = 0; i < wave.Points.size(); ++i) {
    ASSERT_EQ(fast.Points[i].X, wave.Points[i].X) << i;
    ASSERT_EQ(fast.Points[i].Y, wave.Points[i].Y) << i;
  }
  for (std::size_t i = 0; i < wave.Points.size(); i += 997) {
    const SamplePoint p = trace.Sample(static_cast<int64_t>(i));
    ASSERT_EQ(p.X, wave.Points[i].X) << i;
    ASSERT_EQ(p.Y, wave.Points[i].Y) << i;
  }
  EXPECT_EQ(fast.BitIndex, wave.BitIndex);
  EXPECT_EQ(fast.SampleTime, wave.SampleTime);
}

TEST(SignalTrace, LevelAtIsThatOfTheLastSampleAtOrBefore) {
  const std::vector<float> levels = MappedBits("100111010001", LineCode::Manchester);
  const Waveform wave = ReferenceWaveform(levels, LineCode::Manchester);
  const SignalTrace trace(levels, LineCode::Manchester);
  float level = 0.0F;
  EXPECT_FALSE(trace.LevelAt(-0.01, level));
  EXPECT_FALSE(trace.LevelAt(wave.Points.back().X + 0.001, level));
  for (double t = 0.0; t <= wave.Points.back().X; t += 0.0137) {
    float expected = 0.0F;
    for (const SamplePoint& p : wave.Points) {
      if (p.X <= t) expected = p.Y;
    }
    ASSERT_TRUE(trace.LevelAt(t, level)) << t;
    EXPECT_EQ(level, expected) << t;
  }
  ASSERT_TRUE(trace.LevelAt(wave.Points[37].X, level));
  EXPECT_EQ(level, wave.Points[37].Y);
}

/** What a line through the samples shows in each column: first, lowest, highest, last. */
struct ColumnLook {
  float First;
  float Low;
  float High;
  float Last;
  bool operator==(const ColumnLook&) const = default;
};

std::vector<std::optional<ColumnLook>> Looks(const std::vector<SamplePoint>& points, double x0,
                                             double x1, int columns) {
  std::vector<std::optional<ColumnLook>> looks(static_cast<std::size_t>(columns));
  const double width = (x1 - x0) / columns;
  for (const SamplePoint& p : points) {
    if (p.X < x0 || p.X > x1) continue;
    const auto c = std::min(columns - 1, static_cast<int>((p.X - x0) / width));
    auto& look = looks[static_cast<std::size_t>(c)];
    if (!look) {
      look = ColumnLook{p.Y, p.Y, p.Y, p.Y};
    } else {
      look->Low = std::min(look->Low, p.Y);
      look->High = std::max(look->High, p.Y);
      look->Last = p.Y;
    }
  }
  return looks;
}

// What the charts draw at any zoom runs from the signal's first sample to its last, with the
// columns of the view between: a zoomed chart's series still spans the whole signal.
TEST(SignalTrace, DrawnColumnsSpanTheWholeSignal) {
  const std::vector<float> levels = MappedBits(RandomBits(5000, 4), LineCode::Manchester);
  const SignalTrace trace(levels, LineCode::Manchester);
  const SamplePoint first = trace.Sample(0);
  const SamplePoint last = trace.Sample(trace.SampleCount() - 1);
  for (const auto& [x0, x1] :
       {std::pair{0.0, 5000.0}, {1000.0, 1010.0}, {-10.0, 3.0}, {4990.0, 6000.0}}) {
    const std::vector<SamplePoint> drawn = trace.DrawnColumns(x0, x1, 200);
    const std::vector<SamplePoint> columns = trace.Columns(x0, x1, 200);
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn.front().X == first.X && drawn.front().Y == first.Y) << x0;
    EXPECT_TRUE(drawn.back().X == last.X && drawn.back().Y == last.Y) << x1;
    // Between them, the view's columns themselves, each once.
    const auto inner =
        std::search(drawn.begin(), drawn.end(), columns.begin(), columns.end(),
                    [](SamplePoint a, SamplePoint b) { return a.X == b.X && a.Y == b.Y; });
    EXPECT_TRUE(inner != drawn.end()) << x0;
    EXPECT_LE(drawn.size(), columns.size() + 2) << x0;
  }
  EXPECT_TRUE(SignalTrace(std::vector<float>{0.0F}, LineCode::Nrz).DrawnColumns(0, 1, 10).empty());
}

TEST(SignalTrace, ColumnsLookLikeEverySample) {
  struct Case {
    double X0;
    double X1;
    int Columns;
  };
  const Case cases[] = {{0.0, 20000.0, 700},   {0.0, 20000.0, 1},     {1234.5, 1300.0, 301},
                        {-50.0, 25000.0, 640}, {19990.0, 21000.0, 9}, {100.0, 150.0, 800},
                        {3.3, 3.9, 5}};
  for (const LineCode code : AllLineCodes()) {
    const std::vector<float> levels = MappedBits(RandomBits(20000, 3) + "0000011111", code);
    const std::vector<SamplePoint> every = ReferenceWaveform(levels, code).Points;
    const SignalTrace trace(levels, code);
    for (const Case& c : cases) {
      const std::vector<SamplePoint> shown = trace.Columns(c.X0, c.X1, c.Columns);
      const std::string where = "code " + std::to_string(LineCodeNumber(code)) + ", [" +
                                std::to_string(c.X0) + ", " + std::to_string(c.X1) + "] on " +
                                std::to_string(c.Columns);
      EXPECT_TRUE(Looks(shown, c.X0, c.X1, c.Columns) == Looks(every, c.X0, c.X1, c.Columns))
          << where;
      EXPECT_LE(shown.size(), 4U * static_cast<std::size_t>(c.Columns) + 2) << where;
      // Only real samples, in time order, and the ones just outside the view.
      EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](SamplePoint a, SamplePoint b) {
        return a.X < b.X;
      })) << where;
      for (const SamplePoint& p : shown) {
        const auto at = std::lower_bound(every.begin(), every.end(), p.X,
                                         [](SamplePoint s, float x) { return s.X < x; });
        ASSERT_TRUE(at != every.end() && at->X == p.X && at->Y == p.Y) << where;
      }
      const auto before =
          std::find_if(every.rbegin(), every.rend(), [&](SamplePoint p) { return p.X < c.X0; });
      if (before != every.rend()) {
        EXPECT_EQ(shown.front().X, before->X) << where;
      }
      const auto after =
          std::find_if(every.begin(), every.end(), [&](SamplePoint p) { return p.X > c.X1; });
      if (after != every.end()) {
        EXPECT_EQ(shown.back().X, after->X) << where;
      }
    }
  }
}

}  // namespace
}  // namespace torival
