#pragma once

// The line signal of one sequence as a function of time, read at the waveform's sample times
// without listing them: what a chart needs to draw millions of samples at screen resolution, and
// to say the level under the mouse.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LineCode.h"
#include "SamplePoint.h"

namespace torival {

/** The time of the sample after t: t + 0.05 in extended precision, rounded to float. */
float NextSampleTime(float t);

/**
 * The sample times t_0 = 0, t_(k+1) = NextSampleTime(t_k) that every waveform shares, in closed
 * form: within a binade of floats the step is constant, so the clock is a few hundred arithmetic
 * runs. Times are those PlotWaveform accumulates, bit for bit.
 */
class SampleClock {
 public:
  static const SampleClock& Get();

  /** The time of sample k, for 0 <= k < Count(). */
  float TimeOf(int64_t k) const;
  /** The smallest k with t_k >= t (Count() when there is none). */
  int64_t FirstAtOrAfter(double t) const;
  /** Samples up to where the clock stands still (just past 2^20). */
  int64_t Count() const { return Total; }

  /** Calls visit(t_k) for k = 0 .. count - 1, in order, far faster than TimeOf for each. */
  template <typename Visit>
  void ForEachTime(int64_t count, Visit&& visit) const {
    int64_t k = 0;
    for (std::size_t r = 0; r < Runs.size() && k < count; ++r) {
      const int64_t runEnd = r + 1 < Runs.size() ? Runs[r + 1].First : Total;
      for (; k < runEnd && k < count; ++k) {
        visit(static_cast<float>(Runs[r].Start +
                                 static_cast<double>(k - Runs[r].First) * Runs[r].Step));
      }
    }
  }

 private:
  SampleClock();

  struct Run {
    int64_t First;  ///< index of the run's first sample
    float Start;    ///< its time
    float Step;     ///< exact distance between the run's samples
  };
  std::vector<Run> Runs;
  int64_t Total = 0;
};

/** Where a waveform's counters stop, as PlotWaveform leaves them. */
struct WaveformEnd {
  int32_t BitIndex = 1;
  float SampleTime = 0.0F;
};

/**
 * The waveform of levels[1..n] (mapped by MapLevels) under a code, sample by sample: the same
 * points PlotWaveform lists, computed on demand.
 */
class SignalTrace {
 public:
  SignalTrace() = default;
  SignalTrace(const std::vector<float>& levels, const LineCoding& coding);

  /** Number of bit intervals the signal lasts. */
  std::size_t Intervals() const { return Levels.empty() ? 0 : Levels.size() - 1; }
  LineCode CodeOf() const { return Code; }
  /** The levels of interval `bit` (1-based), half by half: the signal is constant on each. */
  HalfLevels HalvesOf(int64_t bit) const { return {LevelOf(bit, true), LevelOf(bit, false)}; }

  /** Number of samples: those with t_k < n. */
  int64_t SampleCount() const { return Samples; }
  /** Sample k, for 0 <= k < SampleCount(). */
  SamplePoint Sample(int64_t k) const;
  /** The level of the last sample at or before t; nothing outside [t_0, t_last]. */
  bool LevelAt(double t, float& level) const;
  /** Where PlotWaveform's counters stop for this signal. */
  WaveformEnd End() const;
  /** Every sample, as PlotWaveform gives them. */
  std::vector<SamplePoint> Points() const;
  /** Calls visit(sample) for every sample, in order. */
  template <typename Visit>
  void ForEachSample(Visit&& visit) const {
    SampleClock::Get().ForEachTime(Samples, [&](float t) {
      visit(SamplePoint{t, LevelAtTime(t)});
    });
  }

  /**
   * What a line through every sample with x in [x0, x1] looks like on `columns` pixel columns:
   * the samples themselves when there are at most four per column, else per column the first,
   * lowest, highest and last sample (in their order), which draw the same picture. The samples
   * just outside the range are included, so that lines leave the view as they should.
   */
  std::vector<SamplePoint> Columns(double x0, double x1, int columns) const;

  /** Columns as the charts draw them: with the signal's first and last sample as well, so that
   *  a series' key range is the whole signal at any zoom. */
  std::vector<SamplePoint> DrawnColumns(double x0, double x1, int columns) const;

 private:
  /** The level of bit `bit` (1-based) in its first or second half. */
  float LevelOf(int64_t bit, bool firstHalf) const;
  /** The level at sample time t. */
  float LevelAtTime(float t) const;

  std::vector<float> Levels;
  std::vector<HalfLevels> Halves;  ///< HalvesOfBits' of a code that has them
  LineCode Code = LineCode::Nrz;
  PulseShape Shape = PulseShape::FullWidth;
  int64_t Samples = 0;
};

}  // namespace torival
