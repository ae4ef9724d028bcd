#pragma once

// The levels of a bit string under a code, as a recalculation maps them: what the tests of
// signals, spectra and properties start from.

#include <string_view>
#include <vector>

#include "signal/BitInput.h"
#include "signal/LineCode.h"

namespace torival {

/** Levels 0..n of `bits` (digits only) mapped by `code`, with AMI's count of ones from 0. */
inline std::vector<float> MappedBits(std::string_view bits, LineCode code) {
  std::vector<float> levels = LoadBits(bits);
  int carried = 0;
  MapLevels(levels, code, carried);
  return levels;
}

}  // namespace torival
