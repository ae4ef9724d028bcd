// The calculation core on long sequences: one recalculation's work for one sequence; the
// spectrum sweep alone, exact and fast, straightforward, and inexact as a yardstick of speed;
// and torival-cli's whole run with its output.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <algorithm>

#include <ostream>
#include <random>
#include <streambuf>
#include <string>

#include "Cli.h"
#include "InexactSweep.h"

#include "ReferenceSweep.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/LineCode.h"
#include "signal/Waveform.h"

namespace {

std::string RandomBitString(std::size_t n) {
  std::mt19937 random(42);
  std::string bits(n, '0');
  for (char& c : bits) c = static_cast<char>('0' + random() % 2);
  return bits;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/** Loading, mapping, waveform and spectrum of one sequence under a code. */
void Recalculation(benchmark::State& state, torival::LineCode code) {
  const std::string bits = RandomBitString(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<float> levels = torival::LoadBits(bits);
    float markSum = 0.0F;
    torival::MapLevels(levels, code, markSum);
    benchmark::DoNotOptimize(torival::PlotWaveform(levels, code));
    benchmark::DoNotOptimize(torival::PlotSpectrum(levels, code));
  }
  ReportPeakMemory(state);
}

enum class Kernel { Exact, Baseline, Sse42, Reference, Inexact };

/** Items are bit-frequency pairs; with process CPU time, items per second are pairs per
 *  CPU-second whatever the number of threads. */
void Sweep(benchmark::State& state, torival::LineCode code, Kernel kernel) {
  std::vector<float> levels =
      torival::LoadBits(RandomBitString(static_cast<std::size_t>(state.range(0))));
  float markSum = 0.0F;
  torival::MapLevels(levels, code, markSum);
  const std::vector<torival::SweepPath> paths = torival::SupportedSweepPaths();
  if (kernel == Kernel::Sse42 &&
      std::find(paths.begin(), paths.end(), torival::SweepPath::Sse42) == paths.end()) {
    state.SkipWithError("this processor has no SSE4.2 path");
    return;
  }
  for (auto _ : state) {
    switch (kernel) {
      case Kernel::Exact:
        benchmark::DoNotOptimize(torival::PlotSpectrum(levels, code));
        break;
      case Kernel::Baseline:
        benchmark::DoNotOptimize(
            torival::PlotSpectrumWith(torival::SweepPath::Baseline, levels, code));
        break;
      case Kernel::Sse42:
        benchmark::DoNotOptimize(
            torival::PlotSpectrumWith(torival::SweepPath::Sse42, levels, code));
        break;
      case Kernel::Reference:
        benchmark::DoNotOptimize(torival::ReferenceSweep(levels, code));
        break;
      case Kernel::Inexact:
        benchmark::DoNotOptimize(InexactSweep(levels, code));
        break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * torival::SweepPointCount);
  if (kernel == Kernel::Exact)
    state.SetLabel(std::string(torival::SweepPathName(torival::ChosenSweepPath())));
}

/** Discards what is written, as a redirection to /dev/null does, but counts it. */
class NullBuffer : public std::streambuf {
 public:
  std::size_t Bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    Bytes += static_cast<std::size_t>(count);
    return count;
  }
  int overflow(int c) override {
    ++Bytes;
    return c;
  }
};

/** torival-cli with two random sequences of the given length, Manchester and NRZ. */
void CliRun(benchmark::State& state, std::vector<std::string> format) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> args = {"--seq1",     RandomBitString(n), "--code1",
                                   "manchester", "--seq2",           RandomBitString(n)};
  args.insert(args.end(), format.begin(), format.end());
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostream err(&sink);
  for (auto _ : state) {
    if (torival::RunCli(args, out, err) != 0) state.SkipWithError("torival-cli failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.Bytes));
}

void BM_Recalculation_Nrz(benchmark::State& state) {
  Recalculation(state, torival::LineCode::Nrz);
}
void BM_Recalculation_Miller(benchmark::State& state) {
  Recalculation(state, torival::LineCode::Miller);
}
void BM_Sweep_Nrz(benchmark::State& state) {
  Sweep(state, torival::LineCode::Nrz, Kernel::Exact);
}
void BM_Sweep_Manchester(benchmark::State& state) {
  Sweep(state, torival::LineCode::Manchester, Kernel::Exact);
}
void BM_BaselineSweep_Nrz(benchmark::State& state) {
  Sweep(state, torival::LineCode::Nrz, Kernel::Baseline);
}
void BM_Sse42Sweep_Nrz(benchmark::State& state) {
  Sweep(state, torival::LineCode::Nrz, Kernel::Sse42);
}
void BM_InexactSweep_Nrz(benchmark::State& state) {
  Sweep(state, torival::LineCode::Nrz, Kernel::Inexact);
}
void BM_InexactSweep_Manchester(benchmark::State& state) {
  Sweep(state, torival::LineCode::Manchester, Kernel::Inexact);
}
void BM_ReferenceSweep_Nrz(benchmark::State& state) {
  Sweep(state, torival::LineCode::Nrz, Kernel::Reference);
}
void BM_ReferenceSweep_Manchester(benchmark::State& state) {
  Sweep(state, torival::LineCode::Manchester, Kernel::Reference);
}
void BM_CliJson(benchmark::State& state) {
  CliRun(state, {});
}
void BM_CliCsvWaveform(benchmark::State& state) {
  CliRun(state, {"--format", "csv", "--what", "waveform1"});
}

}  // namespace

/** Lengths from a short example to the field limit, timed in milliseconds of real time (the
 *  sweep runs on several threads). */
void LongSequences(benchmark::internal::Benchmark* b) {
  b->Arg(32)->Arg(1024)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond)->UseRealTime();
}

/** Sweeps on CPU time: the exact one (labelled with the instruction set it chose) beside its
 *  baseline path and the inexact yardstick, at two lengths. */
void SweepLengths(benchmark::internal::Benchmark* b) {
  b->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

/** The straightforward loop takes minutes beyond 65,536 bits. */
void ReferenceLengths(benchmark::internal::Benchmark* b) {
  b->Arg(32)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(BM_Recalculation_Nrz)->Apply(LongSequences);
BENCHMARK(BM_Recalculation_Miller)->Apply(LongSequences);
BENCHMARK(BM_Sweep_Nrz)->Apply(SweepLengths);
BENCHMARK(BM_BaselineSweep_Nrz)->Apply(SweepLengths);
BENCHMARK(BM_Sse42Sweep_Nrz)->Apply(SweepLengths);
BENCHMARK(BM_InexactSweep_Nrz)->Apply(SweepLengths);
BENCHMARK(BM_Sweep_Manchester)->Apply(SweepLengths);
BENCHMARK(BM_InexactSweep_Manchester)->Apply(SweepLengths);
BENCHMARK(BM_ReferenceSweep_Nrz)->Apply(ReferenceLengths);
BENCHMARK(BM_ReferenceSweep_Manchester)->Apply(ReferenceLengths);

BENCHMARK(BM_CliJson)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliCsvWaveform)
    ->Arg(65536)
    ->Arg(1048576)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
