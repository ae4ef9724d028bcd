#include "signal/Waveform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "signal/BitInput.h"
#include "signal/LineCode.h"

namespace torival {
namespace {

std::vector<float> Levels(std::size_t n, float value) {
  std::vector<float> levels(n + 1, value);
  levels[0] = 0.0F;
  return levels;
}

TEST(PlotWaveform, PointCountsAndLastTimesFollowTheDriftingClock) {
  struct Case {
    std::size_t Bits;
    std::size_t Points;
    double LastTime;
  };
  const Case cases[] = {{1, 20, 0.95000017},  {2, 41, 1.9999992},    {4, 81, 3.9999974},
                        {5, 100, 4.9500008},  {12, 240, 11.950027},  {19, 381, 18.999996},
                        {32, 641, 31.999798}, {100, 2000, 99.951500}};
  for (const Case& c : cases) {
    const Waveform wave = PlotWaveform(Levels(c.Bits, 1.0F), LineCode::Nrz);
    ASSERT_EQ(wave.Points.size(), c.Points) << c.Bits << " bits";
    EXPECT_NEAR(wave.Points.back().X, c.LastTime, 5e-6) << c.Bits << " bits";
    EXPECT_EQ(wave.Points.front().X, 0.0F);
    EXPECT_GE(wave.SampleTime, static_cast<float>(c.Bits));
  }
}

TEST(PlotWaveform, SampleTimesAreAccumulatedInFloats) {
  const Waveform wave = PlotWaveform(Levels(2, 1.0F), LineCode::Nrz);
  EXPECT_EQ(wave.Points[10].X, 0.5F + std::ldexp(1.0F, -24));
  EXPECT_EQ(wave.Points[20].X, 1.0F + std::ldexp(1.0F, -23));
  EXPECT_EQ(wave.Points[30].X, 1.5F - 3 * std::ldexp(1.0F, -23));
  EXPECT_EQ(wave.Points[40].X, 2.0F - 7 * std::ldexp(1.0F, -23));
}

/** Samples per bit and half, counted from the values of a code 3 signal of ones. */
TEST(PlotWaveform, BitsTwoFiveAndNineteenGetAnOddNumberOfSamples) {
  const Waveform wave = PlotWaveform(Levels(32, 1.0F), LineCode::BipolarPulse);
  std::vector<int> first(33, 0);
  std::vector<int> second(33, 0);
  for (const SamplePoint& p : wave.Points) {
    const int bit = std::max(1, static_cast<int>(std::ceil(p.X)));
    (p.Y == 1.0F ? first : second)[static_cast<std::size_t>(bit)]++;
  }
  for (int bit = 1; bit <= 32; ++bit) {
    EXPECT_EQ(first[bit], bit == 2 ? 11 : 10) << "bit " << bit;
    EXPECT_EQ(second[bit], bit == 5 ? 9 : bit == 19 ? 11 : 10) << "bit " << bit;
  }
}

/** The value drawn in the first and second half of each bit, read at samples 5 and 15. */
std::vector<std::pair<float, float>> HalfValues(const std::vector<float>& levels, LineCode code) {
  const Waveform wave = PlotWaveform(levels, code);
  std::vector<std::pair<float, float>> halves;
  for (std::size_t bit = 0; bit + 1 < levels.size(); ++bit) {
    halves.emplace_back(wave.Points[bit * 20 + 5].Y, wave.Points[bit * 20 + 15].Y);
  }
  return halves;
}

TEST(PlotWaveform, EachCodeDrawsItsHalves) {
  using Halves = std::vector<std::pair<float, float>>;
  // Levels as MapLevels leaves them for the bits 1 0.
  EXPECT_EQ(HalfValues({0, -1, 1}, LineCode::Nrz), (Halves{{-1, -1}, {1, 1}}));
  EXPECT_EQ(HalfValues({0, 1, 0}, LineCode::Ami), (Halves{{1, 1}, {0, 0}}));
  EXPECT_EQ(HalfValues({0, 1, -1}, LineCode::BipolarPulse), (Halves{{1, 0}, {-1, 0}}));
  EXPECT_EQ(HalfValues({0, 1, 0}, LineCode::Manchester), (Halves{{-1, 1}, {1, -1}}));
  EXPECT_EQ(HalfValues({0, 1, 0, 0, 1}, LineCode::Miller),
            (Halves{{1, -1}, {-1, -1}, {1, 1}, {1, -1}}));
}

TEST(PlotWaveform, ASequencePastTheFieldLimitEndsWhereTheClockStops) {
  // Beyond 2^20 the float clock no longer advances by 0.05; the sweep must still end.
  const std::size_t n = MaxSequenceLength + 3;
  const Waveform wave = PlotWaveform(Levels(n, 1.0F), LineCode::Nrz);
  ASSERT_FALSE(wave.Points.empty());
  EXPECT_LE(wave.BitIndex, static_cast<int32_t>(n));
  EXPECT_LT(wave.Points.back().X, static_cast<float>(n));
  EXPECT_LT(wave.Points.size(), n * 21);
}

TEST(PlotWaveform, AnEmptySequenceHasNoPoint) {
  EXPECT_TRUE(PlotWaveform({0.0F}, LineCode::Nrz).Points.empty());
  EXPECT_TRUE(PlotWaveform({0.0F}, LineCode::Miller).Points.empty());
}

}  // namespace
}  // namespace torival
