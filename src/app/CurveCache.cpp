#include "CurveCache.h"

#include <chrono>
#include <thread>

#include "LongRun.h"
#include "signal/AmplitudeSweep.h"
#include "tool/Design.h"

namespace {

/** Above this many bit-frequency pairs the curves are computed off the window's thread. */
constexpr std::size_t BackgroundPairs = std::size_t{1} << 24;

}  // namespace

bool Curve::Holds(const std::vector<float>& levels, const torival::LineCoding& coding) const {
  return Valid && Coding == coding && Levels == levels;
}

void Curve::Begin(const std::vector<float>& levels, const torival::LineCoding& coding) {
  Valid = false;
  Shown = false;
  Data->clear();
  Buffer.clear();
  Trace = {};
  Points.clear();
  Levels = levels;
  Coding = coding;
}

void Curve::Fill(const std::vector<torival::SamplePoint>& points) {
  // The data lets go of the buffer first, so that it is refilled in place, not copied.
  Data->clear();
  Buffer.resize(static_cast<qsizetype>(points.size()));
  QCPGraphData* out = Buffer.data();
  for (const torival::SamplePoint& p : points) *out++ = QCPGraphData(p.X, p.Y);
  Data->set(Buffer, true);
}

void Curve::ShowColumns(double lower, double upper, int columns) {
  const std::tuple<double, double, int> wanted{lower, upper, columns};
  if (Columns == wanted && !Data->isEmpty()) return;
  Columns = wanted;
  Fill(Trace.DrawnColumns(lower, upper, columns));
}

void UpdateCurves(std::span<const CurveJob> all, QWidget* parent, const RunPacing& pacing) {
  std::vector<CurveJob> jobs;
  std::size_t pairs = 0;
  int frequencies = 0;
  for (const CurveJob& job : all) {
    if (job.Target->Holds(*job.Levels, job.Coding)) continue;
    // Invalid until computed, so that a cancelled or failed run leaves no stale curve.
    job.Target->Begin(*job.Levels, job.Coding);
    jobs.push_back(job);
    if (job.Spectrum) pairs += job.Levels->size() * torival::SweepPointCount;
    // The progress counts the frequencies of the spectra swept, as every edition's does (an
    // empty sequence has none).
    if (job.Spectrum && job.Levels->size() > 1) frequencies += torival::SweepPointCount;
  }
  torival::SweepProgress progress;
  if (pacing.HoldUntilCancelled) {
    progress.Advanced = [&progress](int) {
      while (!progress.Cancelled) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }
  auto work = [&] {
    for (const CurveJob& job : jobs) {
      Curve& curve = *job.Target;
      if (job.Spectrum) {
        curve.Points = torival::PlotSpectrum(*job.Levels, job.Coding, &progress).Points;
        curve.Fill(curve.Points);
      } else {
        curve.Trace = torival::SignalTrace(*job.Levels, job.Coding);
      }
      curve.Valid = true;
    }
  };
  if (pairs < BackgroundPairs) {
    work();
    return;
  }
  try {
    RunWithProgress(parent, progress, frequencies, work, pacing.ProgressDelayMs);
  } catch (const torival::SweepCancelled&) {
    // What was done before the cancel is shown; the run ends there.
  }
}
