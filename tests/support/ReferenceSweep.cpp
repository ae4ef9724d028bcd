/*
 * Sums each bit's level as a cosine and sine at its start time, then scales the magnitude by the
 * pulse's own spectrum and the bit count. Codes for which HalvesOfBits returns entries add two
 * terms per bit, one per half. Element 0 of the levels is never summed, so a single element yields
 * an empty spectrum.
 */
#include "ReferenceSweep.h"

#include <cmath>
#include <span>

#include "signal/LineCode.h"

namespace torival {

Spectrum ReferenceSweep(const std::vector<float>& levels, LineCode code, std::size_t first,
                        std::size_t count) {
  Spectrum spectrum;
  const std::size_t n = levels.size() - 1;
  if (n == 0) return spectrum;
  const std::vector<HalfLevels> expanded = HalvesOfBits(levels, code);
  const bool fullWidth = HasFullWidthPulses(code);
  spectrum.Points.reserve(count);

  for (const float omega : std::span(SweepFrequencies()).subspan(first, count)) {
    const long double w = omega;
    float sumRe = 0.0F;
    float sumIm = 0.0F;
    for (std::size_t k = 1; k <= n; ++k) {
      const long double start = static_cast<long double>(k - 1) * w;
      const long double middle = (static_cast<long double>(k) - 0.5L) * w;
      const long double level = levels[k];
      if (!expanded.empty()) {
        const HalfLevels halves = expanded[k];
        const long double a = halves.First;
        const long double b = halves.Second;
        // Both halves are added in extended precision and rounded to float once per bit;
        // regrouping can change the last digits.
        sumRe = static_cast<float>((sumRe + a * std::cos(start)) + b * std::cos(middle));
        sumIm = static_cast<float>((sumIm + a * std::sin(start)) + b * std::sin(middle));
      } else {
        sumRe = static_cast<float>(sumRe + level * std::cos(start));
        sumIm = static_cast<float>(sumIm + level * std::sin(start));
      }
    }
    // Magnitude of a unit pulse's transform: width 1 gives 2·sin(w/2)/w, width one half gives
    // 2·sin(w/4)/w.
    const long double factor = std::sin(fullWidth ? w / 2.0L : w / 4.0L) * (2.0L / w);
    const long double re = sumRe;
    const long double im = sumIm;
    const auto amplitude = static_cast<float>(std::fabs(std::sqrt(re * re + im * im) * factor) /
                                              static_cast<long double>(n));
    spectrum.Points.push_back({omega, amplitude});
    spectrum.SumRe = sumRe;
    spectrum.SumIm = sumIm;
  }
  return spectrum;
}

}  // namespace torival
