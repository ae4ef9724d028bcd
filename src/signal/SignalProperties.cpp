#include "SignalProperties.h"

#include <algorithm>
#include <array>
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
  // Branch-free but where a level comes for the first time, a few times in all: on random bits
  // a branch on each change would be mispredicted at every other half. The levels met so far sit
  // in a few slots (a code has at most four), any beyond them in a list.
  constexpr std::size_t Slots = 8;
  std::array<float, Slots> met{};
  std::size_t metCount = 0;
  std::vector<float> metBeyond;
  float before = signal.HalvesOf(1).First;
  double area = 0.0;
  double squares = 0.0;
  // The running integral's extremes in units of half a bit: halving them at the end is exact.
  double lowest = 0.0;
  double highest = 0.0;
  std::size_t changes = 0;
  std::size_t flat = 0;
  std::size_t longestFlat = 0;
  for (std::size_t k = 1; k <= intervals; ++k) {
    const HalfLevels halves = signal.HalvesOf(static_cast<int64_t>(k));
    for (const float level : {halves.First, halves.Second}) {
      bool known = false;
      for (std::size_t i = 0; i < metCount; ++i) known |= met[i] == level;
      if (!known) [[unlikely]] {
        if (metCount < Slots) {
          met[metCount++] = level;
        } else if (std::find(metBeyond.begin(), metBeyond.end(), level) == metBeyond.end()) {
          metBeyond.push_back(level);
        }
      }
      const bool changed = level != before;
      changes += changed ? 1 : 0;
      // One after a change, else one more: a mask rather than a branch.
      flat = (flat & (static_cast<std::size_t>(changed) - 1)) + 1;
      longestFlat = std::max(longestFlat, flat);
      before = level;
      area += level;
      squares += static_cast<double>(level) * level;
      // The running integral is linear within a half: its extremes lie at the halves' ends.
      lowest = std::min(lowest, area);
      highest = std::max(highest, area);
    }
  }
  properties.RdsMin = std::min(properties.RdsMin, lowest / 2.0);
  properties.RdsMax = std::max(properties.RdsMax, highest / 2.0);
  properties.Levels = metCount + metBeyond.size();
  const auto duration = static_cast<double>(intervals);
  properties.Dc = area / 2.0 / duration;
  properties.LongestFlat = static_cast<double>(longestFlat) / 2.0;
  properties.TransitionsPerBit = static_cast<double>(changes) / duration;
  measures.Transitions = changes;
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
