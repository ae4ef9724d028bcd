// The calculation core on long sequences: one recalculation's work for one sequence, and the
// spectrum sweep alone, fast and straightforward.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <string>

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

void Sweep(benchmark::State& state, torival::LineCode code, bool reference) {
  std::vector<float> levels =
      torival::LoadBits(RandomBitString(static_cast<std::size_t>(state.range(0))));
  float markSum = 0.0F;
  torival::MapLevels(levels, code, markSum);
  for (auto _ : state) {
    benchmark::DoNotOptimize(reference ? torival::ReferenceSweep(levels, code)
                                       : torival::PlotSpectrum(levels, code));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * torival::SweepPointCount);
}

void BM_Recalculation_Nrz(benchmark::State& state) {
  Recalculation(state, torival::LineCode::Nrz);
}
void BM_Recalculation_Miller(benchmark::State& state) {
  Recalculation(state, torival::LineCode::Miller);
}
void BM_Sweep_Nrz(benchmark::State& state) {
  Sweep(state, torival::LineCode::Nrz, false);
}
void BM_Sweep_Manchester(benchmark::State& state) {
  Sweep(state, torival::LineCode::Manchester, false);
}
void BM_ReferenceSweep_Nrz(benchmark::State& state) {
  Sweep(state, torival::LineCode::Nrz, true);
}
void BM_ReferenceSweep_Manchester(benchmark::State& state) {
  Sweep(state, torival::LineCode::Manchester, true);
}

}  // namespace

/** Lengths from a short example to the field limit, timed in milliseconds of real time (the
 *  sweep runs on several threads). */
void LongSequences(benchmark::internal::Benchmark* b) {
  b->Arg(32)->Arg(1024)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond)->UseRealTime();
}

/** The straightforward loop takes minutes beyond 65,536 bits. */
void ReferenceLengths(benchmark::internal::Benchmark* b) {
  b->Arg(32)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(BM_Recalculation_Nrz)->Apply(LongSequences);
BENCHMARK(BM_Recalculation_Miller)->Apply(LongSequences);
BENCHMARK(BM_Sweep_Nrz)->Apply(LongSequences);
BENCHMARK(BM_Sweep_Manchester)->Apply(LongSequences);
BENCHMARK(BM_ReferenceSweep_Nrz)->Apply(ReferenceLengths);
BENCHMARK(BM_ReferenceSweep_Manchester)->Apply(ReferenceLengths);

BENCHMARK_MAIN();
