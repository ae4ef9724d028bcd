#include "CodeTheory.h"

#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "AmplitudeSweep.h"
#include "LineCodeDefinition.h"

namespace torival {

namespace {

const CodeTheoryHooks& TheoryOf(LineCode code) {
  return DefinitionOf(code).Theory;
}

/** A long-run density at the sweep's frequencies, computed once per code: it depends on nothing
 *  a sequence sets, and a token machine's takes a while in WebAssembly. */
const std::array<double, SweepPointCount>& SweptDensity(LineCode code) {
  static std::vector<std::once_flag> once(AllLineCodes().size());
  static std::vector<std::array<double, SweepPointCount>> densities(AllLineCodes().size());
  const auto c = static_cast<std::size_t>(LineCodeNumber(code) - 1);
  std::call_once(once.at(c), [code, &density = densities.at(c)] {
    for (std::size_t i = 0; i < SweepPointCount; ++i) {
      density[i] = PowerSpectralDensity(code, SweepFrequencies()[i]);
    }
  });
  return densities.at(c);
}

}  // namespace

bool ExpectationIsExactForEveryLength(LineCode code) {
  return TheoryOf(code).Expected != nullptr;
}

double ExpectedTransitionsPerBit(LineCode code) {
  return TheoryOf(code).Transitions();
}

double PowerSpectralDensity(LineCode code, double omega) {
  return TheoryOf(code).Density(omega);
}

std::optional<double> DiscreteLineNear(LineCode code, std::size_t intervals, double w) {
  if (intervals == 0) return std::nullopt;
  constexpr double TwoPi = 6.283185307179586;
  const CodeTheoryHooks& theory = TheoryOf(code);
  const double lobe = TwoPi / static_cast<double>(intervals);
  if (theory.LineAtZero && std::fabs(w) < lobe) return 0.0;
  if (theory.LineAtTwoPi && std::fabs(w - TwoPi) < lobe) return TwoPi;
  return std::nullopt;
}

double ExpectedDc(LineCode code) {
  return TheoryOf(code).Dc;
}

double ExpectedSquaredAmplitude(const LineCoding& coding, std::size_t bits, double omega) {
  if (bits == 0) return 0.0;
  const CodeTheoryHooks& theory = TheoryOf(coding.Code);
  if (theory.Expected == nullptr) return theory.Density(omega) / static_cast<double>(bits);
  return theory.Expected(coding, bits, omega);
}

double TheoryBandLow() {
  static const double low = std::sqrt(-std::log(0.95));
  return low;
}

double TheoryBandHigh() {
  static const double high = std::sqrt(-std::log(0.05));
  return high;
}

std::vector<TheoryPoint> ExpectedSpectrum(const LineCoding& coding, std::size_t bits) {
  const LineCode code = coding.Code;
  std::vector<TheoryPoint> points;
  if (bits == 0) return points;
  points.reserve(SweepPointCount);
  const bool limit = !ExpectationIsExactForEveryLength(code);
  for (std::size_t i = 0; i < SweepPointCount; ++i) {
    const float omega = SweepFrequencies()[i];
    const double rms = std::sqrt(limit ? SweptDensity(code)[i] / static_cast<double>(bits)
                                       : ExpectedSquaredAmplitude(coding, bits, omega));
    points.push_back({omega, static_cast<float>(rms), static_cast<float>(rms * TheoryBandLow()),
                      static_cast<float>(rms * TheoryBandHigh())});
  }
  return points;
}

}  // namespace torival
