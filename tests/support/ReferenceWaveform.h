#pragma once

#include <vector>

#include "signal/Waveform.h"

namespace torival {

/**
 * The signal sweep written the straightforward way: the clock advanced sample by sample, the bit
 * and half found by comparing with it. The yardstick of PlotWaveform.
 */
Waveform ReferenceWaveform(const std::vector<float>& levels, LineCode code);

}  // namespace torival
