#pragma once

#include <cstddef>
#include <vector>

#include "signal/AmplitudeSweep.h"

namespace torival {

/**
 * The spectrum sweep written the straightforward way: every cosine and sine called afresh in
 * extended precision, one frequency after the other. Slow, and the yardstick of the fast sweep.
 * `count` frequencies from index `first` give their points alone; the sums are the last one's.
 */
Spectrum ReferenceSweep(const std::vector<float>& levels, LineCode code, std::size_t first = 0,
                        std::size_t count = SweepPointCount);

}  // namespace torival
