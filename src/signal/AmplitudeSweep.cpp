#include "AmplitudeSweep.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "LineCode.h"
#include "ProcessorFeatures.h"
#include "PulseTrain.h"
#include "SweepKernel.h"
#include "Threads.h"

namespace torival {

const std::array<float, SweepPointCount>& SweepFrequencies() {
  static const std::array<float, SweepPointCount> frequencies = [] {
    std::array<float, SweepPointCount> omega{};
    float w = 0.0001F;
    for (float& slot : omega) {
      slot = w;
      w = static_cast<float>(static_cast<long double>(w) + 0.01L);
    }
    return omega;
  }();
  return frequencies;
}

float SweepEndFrequency() {
  return static_cast<float>(static_cast<long double>(SweepFrequencies().back()) + 0.01L);
}

PulseTrain PulsesOf(const std::vector<float>& levels, const LineCoding& coding) {
  const std::size_t n = levels.size() - 1;
  PulseTrain train;
  train.Start.assign(levels.begin() + 1, levels.end());
  if (HasHalvesOfBits(coding.Code)) {
    const std::vector<HalfLevels> halves = HalvesOfBits(levels, coding);
    train.Middle.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      train.Start[i] = halves[i + 1].First;
      train.Middle[i] = halves[i + 1].Second;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double middle = train.Middle.empty() ? 0.0 : std::fabs(train.Middle[i]);
    train.LargestHeight = std::max(train.LargestHeight, std::fabs(train.Start[i]) + middle);
    if (train.Middle.empty() && train.Start[i] != 0.0F) {
      train.Sent.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return train;
}

namespace {

static_assert(SweepPointCount % sweep::Lanes == 0 && sweep::Lanes == SweepBlockSize);

/** Below this many bit-frequency pairs a sweep is not worth spreading over threads. */
constexpr std::size_t ThreadedPairs = std::size_t{1} << 16;

sweep::BlockKernel KernelOf(SweepPath path) {
  switch (path) {
#ifdef TORIVAL_SWEEP_DISPATCH
    case SweepPath::Avx512:
      return sweep::avx512::SweepBlock;
    case SweepPath::Avx2:
      return sweep::avx2::SweepBlock;
    case SweepPath::Sse42:
      return sweep::sse42::SweepBlock;
#endif
    default:
      return sweep::baseline::SweepBlock;
  }
}

/** The -march level a path's copy of the kernel is compiled for (not the baseline's). */
IsaLevel LevelOf(SweepPath path) {
  switch (path) {
    case SweepPath::Avx512:
      return IsaLevel::V4;
    case SweepPath::Avx2:
      return IsaLevel::V3;
    default:
      return IsaLevel::V2;
  }
}

/** The amplitude at one frequency from its sums, in extended precision throughout. */
float AmplitudeOf(float sumRe, float sumIm, float omega, LineCode code, std::size_t n) {
  const long double w = omega;
  const bool fullWidth = HasFullWidthPulses(code);
  // The pulse factor 2 sin(w/2)/w (full width) or 2 sin(w/4)/w (half width) turns negative
  // past w = 2 pi, hence the absolute value after the product.
  const long double factor = std::sin(fullWidth ? w / 2.0L : w / 4.0L) * (2.0L / w);
  const long double re = sumRe;
  const long double im = sumIm;
  return static_cast<float>(std::fabs(std::sqrt(re * re + im * im) * factor) /
                            static_cast<long double>(n));
}

}  // namespace

std::vector<SweepPath> SupportedSweepPaths() {
  std::vector<SweepPath> paths = {SweepPath::Baseline};
#ifdef TORIVAL_SWEEP_DISPATCH
  for (const SweepPath path : {SweepPath::Sse42, SweepPath::Avx2, SweepPath::Avx512}) {
    if (ProcessorHas(LevelOf(path))) paths.push_back(path);
  }
#endif
  return paths;
}

std::span<const std::string_view> SweepPathFeatures(SweepPath path) {
  if (path == SweepPath::Baseline) return {};
  return IsaLevelFeatures(LevelOf(path));
}

SweepPath ChosenSweepPath() {
  static const SweepPath chosen = SupportedSweepPaths().back();
  return chosen;
}

std::string_view SweepPathName(SweepPath path) {
  switch (path) {
    case SweepPath::Avx512:
      return "AVX-512";
    case SweepPath::Avx2:
      return "AVX2+FMA";
    case SweepPath::Sse42:
      return "SSE4.2";
    default:
      return "baseline";
  }
}

Spectrum PlotSpectrum(const std::vector<float>& levels, const LineCoding& coding,
                      SweepProgress* progress) {
  return PlotSpectrumWith(ChosenSweepPath(), levels, coding, progress);
}

Spectrum PlotSpectrumWith(SweepPath path, const std::vector<float>& levels,
                          const LineCoding& coding, SweepProgress* progress, SweepBlocks part) {
  const LineCode code = coding.Code;
  Spectrum spectrum;
  constexpr int blocks = SweepPointCount / SweepBlockSize;
  if (part.First < 0 || part.Count < 0 || part.Count > blocks - part.First) {
    throw std::out_of_range("the blocks asked for lie outside the sweep");
  }
  const std::size_t n = levels.size() - 1;
  if (n == 0 || part.Count == 0) return spectrum;
  const PulseTrain train = PulsesOf(levels, coding);
  const sweep::PulseView pulses = train.View();
  const sweep::BlockKernel kernel = KernelOf(path);
  const std::array<float, SweepPointCount>& omega = SweepFrequencies();
  std::array<float, SweepPointCount> sumRe{};
  std::array<float, SweepPointCount> sumIm{};

  const auto firstBlock = static_cast<std::size_t>(part.First);
  const auto blockCount = static_cast<std::size_t>(part.Count);
  const std::size_t endBlock = firstBlock + blockCount;
  std::atomic<std::size_t> nextBlock{firstBlock};
  auto worker = [&] {
    std::vector<double> table(sweep::TableSize(n));
    for (std::size_t b = nextBlock++; b < endBlock; b = nextBlock++) {
      if (progress != nullptr && progress->Cancelled) return;
      const std::size_t first = b * sweep::Lanes;
      kernel(pulses, &omega[first], &sumRe[first], &sumIm[first], table.data());
      if (progress != nullptr) {
        progress->Frequencies += static_cast<int>(sweep::Lanes);
        if (progress->Advanced) progress->Advanced(progress->Frequencies);
      }
    }
  };
  OnThreads(n * blockCount * sweep::Lanes < ThreadedPairs ? 1 : ThreadsFor(blockCount), worker);
  if (progress != nullptr && progress->Cancelled) throw SweepCancelled();

  const std::size_t first = firstBlock * sweep::Lanes;
  const std::size_t end = endBlock * sweep::Lanes;
  spectrum.Points.reserve(end - first);
  for (std::size_t i = first; i < end; ++i) {
    spectrum.Points.push_back({omega[i], AmplitudeOf(sumRe[i], sumIm[i], omega[i], code, n)});
  }
  spectrum.SumRe = sumRe[end - 1];
  spectrum.SumIm = sumIm[end - 1];
  return spectrum;
}

}  // namespace torival
