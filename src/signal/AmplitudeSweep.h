#pragma once

// The amplitude spectrum of one line signal: the magnitude of the Fourier transform of its pulse
// train, divided by the number of bits, at 800 angular frequencies from 0.0001 to just under 8.

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "LineCode.h"
#include "SamplePoint.h"

namespace torival {

/** Number of frequencies of every sweep. */
inline constexpr int SweepPointCount = 800;

/**
 * The angular frequencies of the sweep, in radians per bit duration. Each is the 32-bit float
 * nearest to the previous one plus 0.01 (added in extended precision), starting from 0.0001f, so
 * they drift from 0.0001 + 0.01 i: the first is 9.99999975e-5, the last 7.99018812.
 */
const std::array<float, SweepPointCount>& SweepFrequencies();

/** The value the frequency holds after the sweep: the first one not below 8. */
float SweepEndFrequency();

/** The points of one spectrum sweep and the sums of its last frequency. */
struct Spectrum {
  std::vector<SamplePoint> Points;  ///< (omega, amplitude), in sweep order
  float SumRe = 0.0F;
  float SumIm = 0.0F;
};

/** Lets another thread follow a sweep and stop it. */
struct SweepProgress {
  /** Frequencies whose sums are done: grows by SweepPointCount over a sweep, so that one
   *  progress can follow several sweeps and other work counted alongside. */
  std::atomic<int> Frequencies{0};
  /** Set from any thread: the sweep stops soon after with SweepCancelled. */
  std::atomic<bool> Cancelled{false};
  /** Called with Frequencies after each block of frequencies, on the thread that did it (for
   *  a caller that cannot watch the count from a thread of its own). */
  std::function<void(int)> Advanced;
};

/** What PlotSpectrum throws when its progress was cancelled. */
struct SweepCancelled : std::exception {
  const char* what() const noexcept override { return "the sweep was cancelled"; }
};

/**
 * The spectrum of levels[1..n] (mapped by MapLevels) under a code. Each bit is a rectangular
 * pulse starting at k - 1: full width for NRZ and AMI, half width for the return-to-zero codes;
 * the codes with HalvesOfBits send two half-width pulses per bit. At every frequency the cosine and sine
 * sums accumulate bit by bit in 32-bit floats, each update evaluated in extended precision and
 * rounded once. An empty sequence gives no point.
 */
Spectrum PlotSpectrum(const std::vector<float>& levels, const LineCoding& coding,
                      SweepProgress* progress = nullptr);

/** The instruction sets the sweep's inner loop is built for. Every one gives the same floats;
 *  the wider ones are faster. */
enum class SweepPath { Baseline, Sse42, Avx2, Avx512 };

/** The paths this processor can run, slowest first (on x86-64 builds; elsewhere the baseline). */
std::vector<SweepPath> SupportedSweepPaths();

/** The processor features a path's copy may use, as /proc/cpuinfo names them; it is supported
 *  only where all of them are present. */
std::span<const std::string_view> SweepPathFeatures(SweepPath path);

/** The path PlotSpectrum takes: the fastest supported one. */
SweepPath ChosenSweepPath();

/** "baseline", "SSE4.2", "AVX2+FMA" or "AVX-512". */
std::string_view SweepPathName(SweepPath path);

/** Frequencies the sweep takes side by side: a part of a sweep is a run of whole blocks. */
inline constexpr int SweepBlockSize = 16;

/** Some of the sweep's blocks of frequencies, for a check that cannot afford all of them. */
struct SweepBlocks {
  int First = 0;
  int Count = SweepPointCount / SweepBlockSize;
};

/** PlotSpectrum through a chosen path, which must be supported; with `blocks`, the points of
 *  those frequencies alone (the sums are the last one's; none for no block). Throws
 *  std::out_of_range for blocks outside the sweep. */
Spectrum PlotSpectrumWith(SweepPath path, const std::vector<float>& levels,
                          const LineCoding& coding, SweepProgress* progress = nullptr,
                          SweepBlocks blocks = {});

}  // namespace torival
