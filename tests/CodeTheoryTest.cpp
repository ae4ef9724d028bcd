// The theory curve: each code's expected spectrum against this program's own sweep, over every
// sequence of a length where that is affordable and over random sequences where it is not.

#include "signal/CodeTheory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "signal/AmplitudeSweep.h"
#include "signal/LineCodeDefinition.h"

namespace torival {
namespace {

/** The levels of the bits of `pattern` (bit k - 1 of it is bit k), mapped under a code with
 *  what a sequence before left its machine (AMI's marks) given as `carried`. */
std::vector<float> Levels(std::uint32_t pattern, std::size_t bits, const LineCoding& code,
                          int carried = 0) {
  std::vector<float> levels(bits + 1, 0.0F);
  for (std::size_t k = 1; k <= bits; ++k) levels[k] = static_cast<float>((pattern >> (k - 1)) & 1U);
  MapLevels(levels, code, carried);
  return levels;
}

// The values N·E|A|² of long sequences at five frequencies, to four decimals.
TEST(CodeTheory, DensitiesMeetTheCheckValues) {
  struct Case {
    LineCode Code;
    double Values[5];
  };
  const double omegas[5] = {0.5, 1.5, 2.5, 4.0, 7.0};
  const Case cases[] = {
      {LineCode::Nrz, {0.9793, 0.8260, 0.5764, 0.2067, 0.0100}},
      // NRZI's levels are independent, as NRZ's are.
      {LineCode::Nrzi, {0.9793, 0.8260, 0.5764, 0.2067, 0.0100}},
      {LineCode::Ami, {0.0599, 0.3838, 0.5191, 0.1709, 0.0012}},
      {LineCode::Manchester, {0.0155, 0.1280, 0.3000, 0.5014, 0.3061}},
      {LineCode::Miller, {0.1145, 0.3646, 2.1312, 0.1951, 0.0344}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(PowerSpectralDensity(c.Code, omegas[i]), c.Values[i], 0.5e-4)
          << LineCodeNumber(c.Code) << " at " << omegas[i];
      // A million bits are long enough for the finite-length factor not to show.
      EXPECT_NEAR(1e6 * ExpectedSquaredAmplitude(c.Code, 1000000, omegas[i]), c.Values[i], 1e-4);
    }
  }
  // Miller's density has a limit at w = 0, where its formula divides 0 by 0.
  for (const double w : {0.0, 1e-4, 1e-3, 2.1e-3}) {
    EXPECT_NEAR(PowerSpectralDensity(LineCode::Miller, w), 0.1, 1e-6) << w;
  }
}

// A constant or periodic mean level makes discrete lines, whose heights the long-run amplitude
// reaches exactly: the mean times the pulse's transform there (unipolar NRZ's 1/2 at w = 0,
// unipolar RZ's 1/4 at 0 and 1/(2π) at 2π, CMI's 1/π at 2π), and the lines stand above the
// continuous part by the square root of the length.
TEST(CodeTheory, TheMeanLevelsLinesHaveTheirExactHeights) {
  constexpr double Pi = 3.14159265358979323846;
  struct Case {
    const char* Name;
    LineCode Code;
    double Omega;
    double Height;
  };
  const Case cases[] = {{"unipolar NRZ at 0", LineCode::UnipolarNrz, 1e-9, 0.5},
                        {"unipolar RZ at 0", LineCode::UnipolarRz, 1e-9, 0.25},
                        {"unipolar RZ at 2π", LineCode::UnipolarRz, 2.0 * Pi, 1.0 / (2.0 * Pi)},
                        {"CMI at 2π", LineCode::Cmi, 2.0 * Pi, 1.0 / Pi},
                        {"CMI has none at 0", LineCode::Cmi, 1e-9, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::size_t bits = 1U << 20;
    EXPECT_NEAR(std::sqrt(ExpectedSquaredAmplitude(c.Code, bits, c.Omega)), c.Height, 1e-3);
  }
  EXPECT_NEAR(ExpectedDc(LineCode::UnipolarNrz), 0.5, 0.0);
  EXPECT_NEAR(ExpectedDc(LineCode::UnipolarRz), 0.25, 0.0);
  EXPECT_EQ(ExpectedDc(LineCode::Cmi), 0.0);
}

// The mean of |A|² over all 2^N sequences, each swept by this program, is the finite-length
// expectation of the linear codes at every frequency of the sweep; AMI's count of ones carried
// in from sequence 1 changes nothing, nor do the conventions that oppose the signal; CMI's
// first mark changes the first bit's term.
TEST(CodeTheory, EveryShortSequenceAveragesToTheExpectation) {
  struct Case {
    LineCoding Code;
    int Carried;
  };
  Conventions turned;
  turned.ManchesterZeroUp = true;
  turned.Start = -1.0F;
  turned.FirstMark = -1.0F;
  const Case cases[] = {{LineCode::Nrz, 0},        {LineCode::Ami, 0},
                        {LineCode::Ami, 1},        {LineCode::BipolarPulse, 0},
                        {LineCode::Manchester, 0}, {LineCode::Nrzi, 0},
                        {LineCode::TwoB1Q, 0},     {LineCode::UnipolarNrz, 0},
                        {LineCode::UnipolarRz, 0}, {LineCode::DifferentialManchester, 0},
                        {LineCode::Pseudoternary, 0}, {LineCode::Cmi, 0},
                        {{LineCode::Cmi, turned}, 0}, {{LineCode::Ami, turned}, 1},
                        {*LineCodeOfKey("duobinary"), 0}, {*LineCodeOfKey("dicode"), 0}};
  // An odd length too: 2B1Q completes its last pair with a 0.
  for (const std::size_t bits : {std::size_t{8}, std::size_t{11}, std::size_t{12}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("code " + std::to_string(LineCodeNumber(c.Code.Code)) + ", first mark " +
                   std::to_string(c.Code.Rules.FirstMark) + ", marks " +
                   std::to_string(c.Carried) + ", N = " + std::to_string(bits));
      std::vector<double> mean(SweepPointCount, 0.0);
      const std::uint32_t sequences = 1U << bits;
      for (std::uint32_t pattern = 0; pattern < sequences; ++pattern) {
        const Spectrum spectrum = PlotSpectrum(Levels(pattern, bits, c.Code, c.Carried), c.Code);
        for (int i = 0; i < SweepPointCount; ++i) {
          const double a = spectrum.Points[i].Y;
          mean[i] += a * a / sequences;
        }
      }
      for (int i = 0; i < SweepPointCount; ++i) {
        const double w = SweepFrequencies()[i];
        const double expected = ExpectedSquaredAmplitude(c.Code, bits, w);
        ASSERT_NEAR(mean[i], expected, 1e-4 * expected + 1e-7) << "w = " << w;
      }
    }
  }
}

// Miller and the token machines are no linear codes: their expectation is the long-sequence
// density, checked against the mean of 400 random sequences of 1,024 bits within four standard
// errors of that mean. A finite sequence's ends add a term of order 1/N to its mean square that
// the limit lacks; it shows only where the density nears 0 (the balanced codes' low frequencies),
// and 2/N allows for it.
class LongSequenceTheory : public testing::TestWithParam<LineCode> {};

INSTANTIATE_TEST_SUITE_P(StateMachines, LongSequenceTheory,
                         testing::Values(LineCode::Miller, LineCode::Mlt3, LineCode::Hdb3,
                                         LineCode::B8zs, *LineCodeOfKey("b3zs")),
                         [](const testing::TestParamInfo<LineCode>& info) {
                           return "Code" + std::to_string(LineCodeNumber(info.param));
                         });

TEST_P(LongSequenceTheory, RandomSequencesAverageToTheDensity) {
  const LineCode code = GetParam();
  EXPECT_FALSE(ExpectationIsExactForEveryLength(code));
  constexpr std::size_t bits = 1024;
  constexpr int sequences = 400;
  std::mt19937 random(2024);
  const int frequencies[] = {5, 60, 120, 190, 250, 330, 400, 520, 640, 790};
  std::vector<double> sum(std::size(frequencies), 0.0);
  std::vector<double> sumOfSquares(std::size(frequencies), 0.0);
  for (int s = 0; s < sequences; ++s) {
    std::vector<float> levels(bits + 1, 0.0F);
    for (std::size_t k = 1; k <= bits; ++k) levels[k] = static_cast<float>(random() & 1U);
    int carried = 0;
    MapLevels(levels, code, carried);
    const Spectrum spectrum = PlotSpectrum(levels, code);
    for (std::size_t f = 0; f < std::size(frequencies); ++f) {
      const double a = spectrum.Points[frequencies[f]].Y;
      const double scaled = bits * a * a;
      sum[f] += scaled;
      sumOfSquares[f] += scaled * scaled;
    }
  }
  for (std::size_t f = 0; f < std::size(frequencies); ++f) {
    const double w = SweepFrequencies()[frequencies[f]];
    const double mean = sum[f] / sequences;
    const double variance = (sumOfSquares[f] - sequences * mean * mean) / (sequences - 1);
    const double standardError = std::sqrt(variance / sequences);
    EXPECT_NEAR(mean, PowerSpectralDensity(code, w), 4.0 * standardError + 2.0 / bits)
        << "w = " << w;
  }
}

// MLT-3's levels have a closed-form correlation: with the phase uniform and k random bits
// stepping it, R(k) = E[sin(pi phase/2) sin(pi (phase + steps)/2)] = 2^(-k/2) cos(pi k/4) / 2.
// Its sum checks the token machine's series at every frequency of the sweep.
TEST(CodeTheory, Mlt3MachineMeetsItsClosedFormCorrelation) {
  for (const float omega : SweepFrequencies()) {
    const double w = omega;
    double levels = 0.5;
    for (int k = 1; k < 200; ++k) {
      levels += std::pow(2.0, -k / 2.0) * std::cos(M_PI * k / 4.0) * std::cos(w * k);
    }
    const double pulse = std::pow(std::sin(w / 2.0) / (w / 2.0), 2);
    ASSERT_NEAR(PowerSpectralDensity(LineCode::Mlt3, w), pulse * levels, 1e-12) << "w = " << w;
  }
}

// The band holds 90 % of one long random sequence's amplitudes, 5 % falling on either side.
TEST(CodeTheory, TheBandHoldsNinetyPercentOfOneSequence) {
  std::mt19937 random(11);
  for (const LineCode code : {LineCode::Nrz, LineCode::Manchester}) {
    const std::size_t bits = 8192;
    std::vector<float> levels(bits + 1, 0.0F);
    for (std::size_t k = 1; k <= bits; ++k) levels[k] = static_cast<float>(random() & 1U);
    int carried = 0;
    MapLevels(levels, code, carried);
    const Spectrum spectrum = PlotSpectrum(levels, code);
    const std::vector<TheoryPoint> theory = ExpectedSpectrum(code, bits);
    ASSERT_EQ(theory.size(), spectrum.Points.size());
    int below = 0;
    int above = 0;
    // Past the first few frequencies, where neighbours are no longer alike.
    const int first = 20;
    for (int i = first; i < SweepPointCount; ++i) {
      EXPECT_EQ(theory[i].Omega, spectrum.Points[i].X);
      below += spectrum.Points[i].Y < theory[i].Low ? 1 : 0;
      above += spectrum.Points[i].Y > theory[i].High ? 1 : 0;
    }
    const double count = SweepPointCount - first;
    EXPECT_NEAR(below / count, 0.05, 0.025) << LineCodeNumber(code);
    EXPECT_NEAR(above / count, 0.05, 0.025) << LineCodeNumber(code);
  }
  EXPECT_NEAR(TheoryBandLow(), 0.226, 0.0005);
  EXPECT_NEAR(TheoryBandHigh(), 1.731, 0.0005);
  EXPECT_TRUE(ExpectedSpectrum(LineCode::Nrz, 0).empty());
}

}  // namespace
}  // namespace torival
