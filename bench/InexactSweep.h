#pragma once

// A yardstick for the exact sweep's speed: the same frequencies, pulses and angle-sum tables,
// but sums kept in double and never rounded or checked. Its numbers are not the program's.

#include <vector>

#include "signal/AmplitudeSweep.h"

/** The amplitudes of the sweep of levels[1..n] under a code, on one thread, inexactly. */
std::vector<double> InexactSweep(const std::vector<float>& levels, torival::LineCode code);
