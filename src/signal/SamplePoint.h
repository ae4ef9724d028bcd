#pragma once

namespace torival {

/** One point of a chart series, with both coordinates as the 32-bit values that were computed. */
struct SamplePoint {
  float X;
  float Y;
};

}  // namespace torival
