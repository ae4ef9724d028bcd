#include "ReferenceWaveform.h"

#include "signal/LineCode.h"
#include "signal/SignalTrace.h"

namespace torival {

Waveform ReferenceWaveform(const std::vector<float>& levels, LineCode code) {
  Waveform wave;
  const auto n = static_cast<int32_t>(levels.size()) - 1;
  if (n <= 0) return wave;
  const std::vector<HalfLevels> halves = HalvesOfBits(levels, code);
  wave.Points.reserve(static_cast<std::size_t>(n) * 20 + 2);

  int32_t bit = 1;
  float t = 0.0F;
  while (static_cast<float>(n) > t) {
    if (static_cast<float>(bit) < t) ++bit;
    // bit - 0.5 is exact in float for every bit a sequence can have.
    const bool firstHalf = static_cast<float>(bit) - 0.5F > t;
    const float level = levels[static_cast<std::size_t>(bit)];
    float y = level;
    if (code == LineCode::BipolarPulse || code == LineCode::UnipolarRz) {
      y = firstHalf ? level : 0.0F;
    } else if (code == LineCode::Manchester) {
      y = (level == 0.0F) == firstHalf ? 1.0F : -1.0F;
    } else if (!halves.empty()) {
      y = firstHalf ? halves[static_cast<std::size_t>(bit)].First
                    : halves[static_cast<std::size_t>(bit)].Second;
    }
    wave.Points.push_back({t, y});
    const float next = NextSampleTime(t);
    // From 2^20 on, 0.05 is less than half a float's spacing and the clock stands still; a
    // sequence that long ends where its time does.
    if (next == t) break;
    t = next;
  }
  wave.BitIndex = bit;
  wave.SampleTime = t;
  return wave;
}

}  // namespace torival
