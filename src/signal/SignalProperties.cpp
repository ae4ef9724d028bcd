#include "SignalProperties.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace torival {

namespace {

/** The spectrum's energy from its first point: after each point, the trapezoid sum up to it. */
std::vector<double> CumulativeEnergy(std::span<const SamplePoint> spectrum) {
  std::vector<double> energy(spectrum.size(), 0.0);
  for (std::size_t i = 1; i < spectrum.size(); ++i) {
    const double a = spectrum[i - 1].Y;
    const double b = spectrum[i].Y;
    const double width = static_cast<double>(spectrum[i].X) - spectrum[i - 1].X;
    energy[i] = energy[i - 1] + (a * a + b * b) / 2.0 * width;
  }
  return energy;
}

/** The energy up to W: the cumulative sum at the last point with w <= W. */
double EnergyUpTo(std::span<const SamplePoint> spectrum, const std::vector<double>& energy,
                  double limit) {
  double below = 0.0;
  for (std::size_t i = 0; i < spectrum.size() && spectrum[i].X <= limit; ++i) below = energy[i];
  return below;
}

}  // namespace

LevelMeasures MeasureLevels(const SignalTrace& signal, std::size_t bits) {
  LevelMeasures measures;
  SignalProperties& properties = measures.Properties;
  properties.Bits = bits;
  const std::size_t intervals = signal.Intervals();
  if (intervals == 0) return measures;
  // Sums of half-interval levels: whole multiples of a float's last place, exact in a double for
  // any length a field holds.
  // A signal takes a few levels only: a short list is searched faster than a set is kept.
  std::vector<float> levels;
  double area = 0.0;
  double squares = 0.0;
  std::size_t changes = 0;
  std::size_t flat = 0;
  std::size_t longestFlat = 0;
  float before = signal.HalvesOf(1).First;
  for (std::size_t k = 1; k <= intervals; ++k) {
    const HalfLevels halves = signal.HalvesOf(static_cast<int64_t>(k));
    for (const float level : {halves.First, halves.Second}) {
      if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
      if (level != before) {
        ++changes;
        flat = 0;
      }
      ++flat;
      longestFlat = std::max(longestFlat, flat);
      before = level;
      area += level;
      squares += static_cast<double>(level) * level;
      // The running integral is linear within a half: its extremes lie at the halves' ends.
      properties.RdsMin = std::min(properties.RdsMin, area / 2.0);
      properties.RdsMax = std::max(properties.RdsMax, area / 2.0);
    }
  }
  const auto duration = static_cast<double>(intervals);
  properties.Levels = levels.size();
  properties.Dc = area / 2.0 / duration;
  properties.LongestFlat = static_cast<double>(longestFlat) / 2.0;
  properties.TransitionsPerBit = static_cast<double>(changes) / duration;
  measures.Energy = std::numbers::pi * (squares / 2.0) / (duration * duration);
  return measures;
}

SignalProperties PropertiesOf(const LevelMeasures& measures, std::span<const SamplePoint> spectrum) {
  SignalProperties properties = measures.Properties;
  const double whole = measures.Energy;
  if (whole > 0.0 && !spectrum.empty()) {
    const std::vector<double> energy = CumulativeEnergy(spectrum);
    properties.ShareBelowHalfRate = EnergyUpTo(spectrum, energy, std::numbers::pi) / whole;
    properties.ShareBelowRate = EnergyUpTo(spectrum, energy, 2.0 * std::numbers::pi) / whole;
    for (std::size_t i = 0; i < spectrum.size(); ++i) {
      if (energy[i] >= 0.9 * whole) {
        properties.Band90 = spectrum[i].X;
        break;
      }
    }
  }
  return properties;
}

SignalProperties PropertiesOf(const SignalTrace& signal, std::size_t bits,
                              std::span<const SamplePoint> spectrum) {
  return PropertiesOf(MeasureLevels(signal, bits), spectrum);
}

}  // namespace torival
