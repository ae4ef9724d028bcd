#include "CodeTheory.h"

#include <array>
#include <cmath>

#include "AmplitudeSweep.h"

namespace torival {

namespace {

/** |P(w)|², the squared transform of one bit's pulse of unit level. */
double PulsePower(LineCode code, double w) {
  // sin(x)/x written as 2 sin(w/2)/w, with its limit 1 at w = 0.
  const auto sinc = [](double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; };
  switch (code) {
    case LineCode::Nrz:
    case LineCode::Ami:
      return std::pow(sinc(w / 2.0), 2);
    case LineCode::BipolarPulse:
      return std::pow(sinc(w / 4.0) / 2.0, 2);
    case LineCode::Manchester:
      // +1 then -1, each half a bit: (1 - e^{-iw/2}) times a half-width pulse.
      return std::pow(sinc(w / 4.0) / 2.0, 2) * 4.0 * std::pow(std::sin(w / 4.0), 2);
    case LineCode::Miller:
      break;
  }
  return 0.0;
}

/** The correlation of neighbouring levels: only AMI's alternating marks have one (-1/4); the
 *  level's mean square is 1/2 for AMI (half the bits are zeros), else 1. */
struct Correlation {
  double Zero;
  double One;
};

Correlation LevelCorrelation(LineCode code) {
  return code == LineCode::Ami ? Correlation{0.5, -0.25} : Correlation{1.0, 0.0};
}

double MillerDensity(double w) {
  const double t = w / 2.0;
  if (std::fabs(t) < 1e-3) {
    // The numerator vanishes as 5 t² - (970/24) t⁴; its cosines would cancel to noise.
    return (5.0 - 970.0 / 24.0 * t * t) / (2.0 * (25.0 - 256.0 * t * t));
  }
  constexpr std::array<double, 9> c = {23, -2, -22, -12, 5, 12, 2, -8, 2};
  double numerator = 0.0;
  for (std::size_t k = 0; k < c.size(); ++k)
    numerator += c[k] * std::cos(static_cast<double>(k) * t);
  return numerator / (2.0 * t * t * (17.0 + 8.0 * std::cos(8.0 * t)));
}

}  // namespace

double PowerSpectralDensity(LineCode code, double omega) {
  if (code == LineCode::Miller) return MillerDensity(omega);
  const Correlation r = LevelCorrelation(code);
  return PulsePower(code, omega) * (r.Zero + 2.0 * r.One * std::cos(omega));
}

double ExpectedSquaredAmplitude(LineCode code, std::size_t bits, double omega) {
  if (bits == 0) return 0.0;
  const auto n = static_cast<double>(bits);
  if (code == LineCode::Miller) return MillerDensity(omega) / n;
  // (|P|²/N) Σ_{|k|<N} (1 - |k|/N) R_k e^{-iwk}, with R_k = 0 beyond the neighbours.
  const Correlation r = LevelCorrelation(code);
  return PulsePower(code, omega) / n * (r.Zero + 2.0 * (1.0 - 1.0 / n) * r.One * std::cos(omega));
}

double TheoryBandLow() {
  static const double low = std::sqrt(-std::log(0.95));
  return low;
}

double TheoryBandHigh() {
  static const double high = std::sqrt(-std::log(0.05));
  return high;
}

std::vector<TheoryPoint> ExpectedSpectrum(LineCode code, std::size_t bits) {
  std::vector<TheoryPoint> points;
  if (bits == 0) return points;
  points.reserve(SweepPointCount);
  for (const float omega : SweepFrequencies()) {
    const double rms = std::sqrt(ExpectedSquaredAmplitude(code, bits, omega));
    points.push_back({omega, static_cast<float>(rms), static_cast<float>(rms * TheoryBandLow()),
                      static_cast<float>(rms * TheoryBandHigh())});
  }
  return points;
}

}  // namespace torival
