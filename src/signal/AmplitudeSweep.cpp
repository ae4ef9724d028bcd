#include "AmplitudeSweep.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>

#include "LineCode.h"

// The sweep. Each frequency accumulates its own cosine and sine sums bit by bit, rounding to a
// 32-bit float after every update, exactly as the straightforward extended-precision loop does;
// only the way each update's value is obtained differs:
//
// - Frequencies are independent, so they run in blocks of Lanes side by side (the inner loops
//   vectorise across a block) and blocks are shared among the cores.
// - cos((k-1)w) and sin((k-1)w) are not called afresh for every bit. Bits come in runs of
//   RunBits; a run starting at bit index b takes cos(bw), sin(bw) from direct calls and combines
//   them with a per-block table of cos(jw), sin(jw), j < RunBits, by the angle-sum formulas
//   (the table itself is built the same way from a few direct values). Every value is a fixed
//   few roundings in double away from the true one; no error accumulates along the bits.
// - An update is evaluated in double, with a bound on its distance from the extended-precision
//   value. When the whole interval the bound allows rounds to one float, that float is what the
//   extended evaluation gives too. When it does not (the value lies next to the midpoint of two
//   floats: about once in 10^6 updates for random bits, more often where sums hover near zero)
//   the update is evaluated again in extended precision. The check does not branch inside a
//   run; only a run that holds such an update is done again step by step.
//
// So the sums, and with them every amplitude, equal those of the straightforward loop.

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

namespace {

constexpr std::size_t Lanes = 8;
constexpr std::size_t RunBits = 512;
/** The table of a run is built from direct values at multiples of Fine and below Fine. */
constexpr std::size_t Fine = 32;
static_assert(SweepPointCount % Lanes == 0);

/** Bounds of the double evaluation's error: per unit of pulse height, and relative to the sum.
 *  A cosine or sine at the middle of a bit is three angle sums away from direct values, each
 *  adding a few double roundings (1.1e-16 each): about 3.4e-15 in all; these leave room. */
constexpr double HeightError = 6e-15;
constexpr double SumError = 1e-15;

/** Below this many bit-frequency pairs a sweep is not worth spreading over threads. */
constexpr std::size_t ThreadedPairs = std::size_t{1} << 16;

/** The pulses of every bit: a height at the bit's start and, for the split codes, one at its
 *  middle. Index k - 1 for bit k. */
struct PulseTrain {
  std::vector<float> Start;
  std::vector<float> Middle;  // empty for one pulse per bit
};

PulseTrain PulsesOf(const std::vector<float>& levels, LineCode code) {
  const std::size_t n = levels.size() - 1;
  PulseTrain train;
  train.Start.assign(levels.begin() + 1, levels.end());
  if (code == LineCode::Manchester) {
    train.Middle.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      train.Start[i] = levels[i + 1] == 0.0F ? -1.0F : 1.0F;
      train.Middle[i] = -train.Start[i];
    }
  } else if (code == LineCode::Miller) {
    const std::vector<HalfLevels> halves = MillerHalves(levels);
    train.Middle.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      train.Start[i] = halves[i + 1].First;
      train.Middle[i] = halves[i + 1].Second;
    }
  }
  return train;
}

/** One update in extended precision, written as the straightforward loop writes it. */
float ExtendedUpdate(float sum, float start, float middle, bool twoPulses, std::size_t bitIndex0,
                     float omega, bool cosine) {
  const long double w = omega;
  const long double atStart = static_cast<long double>(bitIndex0) * w;
  auto wave = [cosine](long double x) { return cosine ? std::cos(x) : std::sin(x); };
  if (!twoPulses) return static_cast<float>(sum + static_cast<long double>(start) * wave(atStart));
  const long double atMiddle = (static_cast<long double>(bitIndex0 + 1) - 0.5L) * w;
  return static_cast<float>((sum + static_cast<long double>(start) * wave(atStart)) +
                            static_cast<long double>(middle) * wave(atMiddle));
}

// Lanes of frequencies as one vector each; the compiler maps them onto whatever vector
// registers the target has.
using DoubleLanes = double __attribute__((vector_size(Lanes * sizeof(double))));
using FloatLanes = float __attribute__((vector_size(Lanes * sizeof(float))));
using DoubleMask = long long __attribute__((vector_size(Lanes * sizeof(double))));
using FloatMask = int __attribute__((vector_size(Lanes * sizeof(float))));

DoubleLanes LoadLanes(const double* from) {
  DoubleLanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

DoubleLanes Abs(DoubleLanes x) {
  const DoubleMask noSign = DoubleMask{} + 0x7fffffffffffffffLL;
  return std::bit_cast<DoubleLanes>(std::bit_cast<DoubleMask>(x) & noSign);
}

/** Lanes whose value may round to another float than the double evaluation gives. */
FloatMask MayRoundOtherwise(DoubleLanes value, DoubleLanes bound) {
  const FloatLanes low = __builtin_convertvector(value - bound, FloatLanes);
  const FloatLanes high = __builtin_convertvector(value + bound, FloatLanes);
  return low != high;
}

bool AnyLane(FloatMask mask) {
  const auto words = std::bit_cast<std::array<std::uint64_t, sizeof(FloatMask) / 8>>(mask);
  std::uint64_t any = 0;
  for (const std::uint64_t word : words) any |= word;
  return any != 0;
}

/** Sums of one block of Lanes frequencies over all bits. */
template <bool TwoPulses>
void SweepBlock(const PulseTrain& train, const float* omega, float* sumReOut, float* sumImOut,
                std::vector<double>& tableCos, std::vector<double>& tableSin) {
  const std::size_t n = train.Start.size();
  const std::size_t tableBits = std::min(RunBits, n);
  tableCos.resize(tableBits * Lanes);
  tableSin.resize(tableBits * Lanes);
  DoubleLanes w;
  DoubleLanes halfCos;
  DoubleLanes halfSin;
  for (std::size_t f = 0; f < Lanes; ++f) {
    w[f] = omega[f];
    halfCos[f] = std::cos(w[f] / 2.0);
    halfSin[f] = std::sin(w[f] / 2.0);
  }
  // cos(jw), sin(jw) for j = Fine * a + b from direct values at Fine * a and at b.
  for (std::size_t a = 0; a * Fine < tableBits; ++a) {
    for (std::size_t f = 0; f < Lanes; ++f) {
      const double coarse = static_cast<double>(a * Fine) * w[f];
      const double coarseCos = std::cos(coarse);
      const double coarseSin = std::sin(coarse);
      for (std::size_t b = 0; b < Fine && a * Fine + b < tableBits; ++b) {
        const double fineCos =
            a == 0 ? std::cos(static_cast<double>(b) * w[f]) : tableCos[b * Lanes + f];
        const double fineSin =
            a == 0 ? std::sin(static_cast<double>(b) * w[f]) : tableSin[b * Lanes + f];
        const std::size_t j = a * Fine + b;
        tableCos[j * Lanes + f] = a == 0 ? fineCos : coarseCos * fineCos - coarseSin * fineSin;
        tableSin[j * Lanes + f] = a == 0 ? fineSin : coarseSin * fineCos + coarseCos * fineSin;
      }
    }
  }

  FloatLanes sumRe{};
  FloatLanes sumIm{};
  for (std::size_t run = 0; run < n; run += RunBits) {
    DoubleLanes runCos;
    DoubleLanes runSin;
    for (std::size_t f = 0; f < Lanes; ++f) {
      // run * w is exact in double: 21 bits times 24 bits.
      runCos[f] = std::cos(static_cast<double>(run) * w[f]);
      runSin[f] = std::sin(static_cast<double>(run) * w[f]);
    }
    const std::size_t end = std::min(n, run + RunBits);
    // The value of the update of bit index i, in double.
    auto update = [&](std::size_t i, DoubleLanes& re, DoubleLanes& im) {
      const double p = train.Start[i];
      const DoubleLanes tc = LoadLanes(&tableCos[(i - run) * Lanes]);
      const DoubleLanes ts = LoadLanes(&tableSin[(i - run) * Lanes]);
      const DoubleLanes c = runCos * tc - runSin * ts;
      const DoubleLanes s = runSin * tc + runCos * ts;
      re = __builtin_convertvector(sumRe, DoubleLanes) + p * c;
      im = __builtin_convertvector(sumIm, DoubleLanes) + p * s;
      double height = std::fabs(p);
      if constexpr (TwoPulses) {
        const double q = train.Middle[i];
        re += q * (c * halfCos - s * halfSin);
        im += q * (s * halfCos + c * halfSin);
        height += std::fabs(q);
      }
      const double heightBound = height * HeightError;
      return MayRoundOtherwise(re, heightBound + Abs(re) * SumError) |
             MayRoundOtherwise(im, heightBound + Abs(im) * SumError);
    };

    // A run goes through without a branch, noting any doubtful rounding; in the rare run that
    // has one it is done again, checking every update.
    const FloatLanes startRe = sumRe;
    const FloatLanes startIm = sumIm;
    FloatMask doubtful{};
    for (std::size_t i = run; i < end; ++i) {
      DoubleLanes re;
      DoubleLanes im;
      doubtful |= update(i, re, im);
      sumRe = __builtin_convertvector(re, FloatLanes);
      sumIm = __builtin_convertvector(im, FloatLanes);
    }
    if (!AnyLane(doubtful)) continue;
    sumRe = startRe;
    sumIm = startIm;
    for (std::size_t i = run; i < end; ++i) {
      DoubleLanes re;
      DoubleLanes im;
      if (AnyLane(update(i, re, im))) {
        const float middle = TwoPulses ? train.Middle[i] : 0.0F;
        for (std::size_t f = 0; f < Lanes; ++f) {
          sumRe[f] = ExtendedUpdate(sumRe[f], train.Start[i], middle, TwoPulses, i, omega[f], true);
          sumIm[f] =
              ExtendedUpdate(sumIm[f], train.Start[i], middle, TwoPulses, i, omega[f], false);
        }
      } else {
        sumRe = __builtin_convertvector(re, FloatLanes);
        sumIm = __builtin_convertvector(im, FloatLanes);
      }
    }
  }
  for (std::size_t f = 0; f < Lanes; ++f) {
    sumReOut[f] = sumRe[f];
    sumImOut[f] = sumIm[f];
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

Spectrum PlotSpectrum(const std::vector<float>& levels, LineCode code) {
  Spectrum spectrum;
  const std::size_t n = levels.size() - 1;
  if (n == 0) return spectrum;
  const PulseTrain train = PulsesOf(levels, code);
  const std::array<float, SweepPointCount>& omega = SweepFrequencies();
  std::array<float, SweepPointCount> sumRe{};
  std::array<float, SweepPointCount> sumIm{};

  constexpr std::size_t blocks = SweepPointCount / Lanes;
  std::atomic<std::size_t> nextBlock{0};
  auto worker = [&] {
    std::vector<double> tableCos;
    std::vector<double> tableSin;
    for (std::size_t b = nextBlock++; b < blocks; b = nextBlock++) {
      const std::size_t first = b * Lanes;
      if (train.Middle.empty()) {
        SweepBlock<false>(train, &omega[first], &sumRe[first], &sumIm[first], tableCos, tableSin);
      } else {
        SweepBlock<true>(train, &omega[first], &sumRe[first], &sumIm[first], tableCos, tableSin);
      }
    }
  };
  const std::size_t threads =
      n * SweepPointCount < ThreadedPairs
          ? 1
          : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, blocks);
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(worker);
    worker();
  }

  spectrum.Points.reserve(SweepPointCount);
  for (std::size_t i = 0; i < SweepPointCount; ++i) {
    spectrum.Points.push_back({omega[i], AmplitudeOf(sumRe[i], sumIm[i], omega[i], code, n)});
  }
  spectrum.SumRe = sumRe.back();
  spectrum.SumIm = sumIm.back();
  spectrum.Amplitude = spectrum.Points.back().Y;
  return spectrum;
}

}  // namespace torival
