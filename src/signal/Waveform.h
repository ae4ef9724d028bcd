#pragma once

// The line signal of one sequence over time: 20 samples per bit, each bit drawn in two halves.

#include <cstdint>
#include <vector>

#include "LineCode.h"
#include "SamplePoint.h"

namespace torival {

/** The points of one signal sweep and where its counters stopped. */
struct Waveform {
  std::vector<SamplePoint> Points;
  int32_t BitIndex = 1;     ///< the bit of the last sample (1 when there was none)
  float SampleTime = 0.0F;  ///< the first accumulated time that is not below n
};

/**
 * Samples the signal of levels[1..n] (mapped by MapLevels) under a code. The time starts at 0
 * and advances by 0.05 per sample, accumulated in a 32-bit float: it drifts from k * 0.05, and
 * the bit boundaries are exact comparisons with that drifting time, so bits get 19 to 21 samples
 * (n = 2 gives 41 points, n = 32 gives 641). An empty sequence gives no point. The clock stops
 * advancing at 2^20, so a sequence longer than MaxSequenceLength is drawn up to that time only.
 */
Waveform PlotWaveform(const std::vector<float>& levels, const LineCoding& coding);

}  // namespace torival
