// How a code is judged on one signal: hand-worked signals for each criterion, and the spectral
// shares of random NRZ against its theory.

#include "MappedBits.h"
#include "signal/SignalProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/CodeTheory.h"

namespace torival {
namespace {

SignalProperties Of(const std::string& bits, LineCode code) {
  const std::vector<float> levels = MappedBits(bits, code);
  return PropertiesOf(SignalTrace(levels, code), bits.size(), PlotSpectrum(levels, code).Points);
}

TEST(SignalProperties, HandWorkedSignals) {
  struct Case {
    const char* Name;
    LineCode Code;
    const char* Bits;
    std::size_t Levels;
    double Dc;
    double RdsMin;
    double RdsMax;
    double LongestFlat;
    double TransitionsPerBit;
  };
  const Case cases[] = {
      // +1 four bits, then -1 four bits.
      {"NRZ of 00001111", LineCode::Nrz, "00001111", 2, 0.0, 0.0, 4.0, 4.0, 1.0 / 8},
      // +1, eight zeros, -1: the clock runs free for 8 bits.
      {"AMI with a long run of zeros", LineCode::Ami, "1000000001", 3, 0.0, 0.0, 1.0, 8.0, 0.2},
      // +1 -1, +1 -1, -1 +1, -1 +1: a change in every bit, and one between equal bits.
      {"Manchester", LineCode::Manchester, "0011", 2, 0.0, -0.5, 0.5, 1.0, 1.5},
      {"Miller", LineCode::Miller, "100111010001", 2, 0.0, -1.5, 0.5, 2.0, 0.75},
      // +1 0, -1 0, +1 0: the zero halves are a level of their own.
      {"the bipolar pulse code", LineCode::BipolarPulse, "101", 3, 1.0 / 6, 0.0, 0.5, 0.5, 5.0 / 3},
      // 2B1Q completes the odd count: 11 gives +1/3 and 0 with its added 0 gives -1, two
      // intervals each.
      {"2B1Q of an odd count", LineCode::TwoB1Q, "110", 2, (2.0 / 3 - 2.0) / 4, -4.0 / 3, 2.0 / 3,
       2.0, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const SignalProperties p = Of(c.Bits, c.Code);
    EXPECT_EQ(p.Bits, std::string(c.Bits).size());
    EXPECT_EQ(p.Levels, c.Levels);
    EXPECT_NEAR(p.Dc, c.Dc, 1e-7);
    EXPECT_NEAR(p.RdsMin, c.RdsMin, 1e-7);
    EXPECT_NEAR(p.RdsMax, c.RdsMax, 1e-7);
    EXPECT_EQ(p.LongestFlat, c.LongestFlat);
    EXPECT_DOUBLE_EQ(p.TransitionsPerBit, c.TransitionsPerBit);
  }
  const SignalProperties none =
      PropertiesOf(SignalTrace(MappedBits("", LineCode::Nrz), LineCode::Nrz), 0, {});
  EXPECT_EQ(none.Levels, 0U);
  EXPECT_FALSE(none.Band90.has_value());
}

// Each code's transitions per bit on 65,536 random bits meet the long-run expectation the
// tooltips give (four standard errors are under 0.01 for every code).
TEST(SignalProperties, TransitionsPerBitMeetTheirExpectation) {
  std::uint32_t state = 5;
  const std::string bits = RandomBits(state, 1 << 16);
  for (const LineCode code : AllLineCodes()) {
    EXPECT_NEAR(Of(bits, code).TransitionsPerBit, ExpectedTransitionsPerBit(code), 0.01)
        << LineCodeText(code);
  }
}

/** The shares and the 90 % band that the theory's mean square gives, by the same trapezoids. */
SignalProperties TheoryShares(LineCode code, std::size_t bits) {
  std::vector<SamplePoint> expected;
  for (const TheoryPoint& point : ExpectedSpectrum(code, bits)) {
    expected.push_back({point.Omega, point.Amplitude});
  }
  // A signal of `bits` intervals at levels ±1 for the whole energy; its levels do not matter.
  return PropertiesOf(SignalTrace(MappedBits(std::string(bits, '0'), LineCode::Nrz), LineCode::Nrz),
                      bits, expected);
}

// One random NRZ sequence's shares scatter about the theory's; their mean over many meets it:
// about 0.774 of the energy below half the bit rate, 0.903 below the bit rate. The 90 % band
// lies where the energy grows slowly, and one sequence's scatters widely: the band of the
// sequences' mean square meets the theory's.
TEST(SignalProperties, RandomNrzSharesMeetTheTheory) {
  constexpr std::size_t bits = 256;
  constexpr int sequences = 300;
  std::uint32_t state = 99;
  double halfRate = 0.0;
  double rate = 0.0;
  std::vector<double> meanSquare(SweepPointCount, 0.0);
  for (int s = 0; s < sequences; ++s) {
    const std::string text = RandomBits(state, bits);
    const std::vector<float> levels = MappedBits(text, LineCode::Nrz);
    const Spectrum spectrum = PlotSpectrum(levels, LineCode::Nrz);
    const SignalProperties p =
        PropertiesOf(SignalTrace(levels, LineCode::Nrz), bits, spectrum.Points);
    halfRate += p.ShareBelowHalfRate / sequences;
    rate += p.ShareBelowRate / sequences;
    for (int i = 0; i < SweepPointCount; ++i) {
      meanSquare[i] += spectrum.Points[i].Y * spectrum.Points[i].Y / sequences;
    }
  }
  std::vector<SamplePoint> mean;
  for (int i = 0; i < SweepPointCount; ++i) {
    mean.push_back({SweepFrequencies()[i], static_cast<float>(std::sqrt(meanSquare[i]))});
  }
  const SignalProperties averaged = PropertiesOf(
      SignalTrace(MappedBits(std::string(bits, '0'), LineCode::Nrz), LineCode::Nrz), bits, mean);
  const SignalProperties theory = TheoryShares(LineCode::Nrz, bits);
  EXPECT_NEAR(theory.ShareBelowHalfRate, 0.774, 0.002);
  EXPECT_NEAR(theory.ShareBelowRate, 0.903, 0.002);
  EXPECT_NEAR(halfRate, theory.ShareBelowHalfRate, 0.01);
  EXPECT_NEAR(rate, theory.ShareBelowRate, 0.01);
  ASSERT_TRUE(theory.Band90.has_value());
  ASSERT_TRUE(averaged.Band90.has_value());
  EXPECT_NEAR(*averaged.Band90, *theory.Band90, 0.2);
  // Manchester keeps far less of its energy low.
  const SignalProperties manchester = TheoryShares(LineCode::Manchester, bits);
  EXPECT_LT(manchester.ShareBelowHalfRate, 0.3);
}

}  // namespace
}  // namespace torival
