#pragma once

#include <vector>

#include "signal/AmplitudeSweep.h"

namespace torival {

/**
 * The spectrum sweep written the straightforward way: every cosine and sine called afresh in
 * extended precision, one frequency after the other. Slow, and the yardstick of the fast sweep.
 */
Spectrum ReferenceSweep(const std::vector<float>& levels, LineCode code);

}  // namespace torival
