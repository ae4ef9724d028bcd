#pragma once

// The inner loop of the spectrum sweep: the sums of a block of frequencies over all bits. It is
// compiled once for each instruction set in SweepPath, and PlotSpectrum calls the best one the
// processor has. Everything it shares with the rest of the program goes through plain pointers,
// so that no code built for a wider instruction set can stand in for code the rest calls.

#include <cstddef>
#include <cstdint>

namespace torival::sweep {

/** Frequencies per block, side by side in vector lanes. */
inline constexpr std::size_t Lanes = 16;
/** Bits per run: each run starts from its own cosine and sine per frequency. */
inline constexpr std::size_t RunBits = 512;

/** The pulses of every bit: a height at the bit's start and, for the split codes, one at its
 *  middle. Index k - 1 for bit k. */
struct PulseView {
  const float* Start;
  const float* Middle;  ///< null for one pulse per bit
  std::size_t Bits;
  /** For one pulse per bit, the indexes of the bits that send one (not at level 0). */
  const std::uint32_t* Sent;
  std::size_t SentCount;
  /** The largest |start| + |middle| of any bit. */
  double LargestHeight;
};

/** Doubles of table room a block needs for `bits` bits. */
inline constexpr std::size_t TableSize(std::size_t bits) {
  return 2 * Lanes * (bits < RunBits ? bits : RunBits);
}

/** Writes the sums of frequencies omega[0 .. Lanes) into sumRe and sumIm, exactly as the
 *  extended-precision loop accumulates them. `table` has TableSize(pulses.Bits) doubles. */
using BlockKernel = void (*)(const PulseView& pulses, const float* omega, float* sumRe,
                             float* sumIm, double* table);

namespace baseline {
void SweepBlock(const PulseView& pulses, const float* omega, float* sumRe, float* sumIm,
                double* table);
}
namespace sse42 {
void SweepBlock(const PulseView& pulses, const float* omega, float* sumRe, float* sumIm,
                double* table);
}
namespace avx2 {
void SweepBlock(const PulseView& pulses, const float* omega, float* sumRe, float* sumIm,
                double* table);
}
namespace avx512 {
void SweepBlock(const PulseView& pulses, const float* omega, float* sumRe, float* sumIm,
                double* table);
}
/** Built for the tests alone: the copy without intrinsics that other processors take. */
namespace generic {
void SweepBlock(const PulseView& pulses, const float* omega, float* sumRe, float* sumIm,
                double* table);
}
/** Built for the tests alone: every double evaluation pushed toward a rounding boundary. */
namespace pushed {
void SweepBlock(const PulseView& pulses, const float* omega, float* sumRe, float* sumIm,
                double* table);
}

}  // namespace torival::sweep
