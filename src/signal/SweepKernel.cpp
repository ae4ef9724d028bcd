// The sweep's inner loop, compiled once per instruction set: TORIVAL_SWEEP_ISA names the
// namespace of this copy. Nothing here has external linkage but SweepBlock, and nothing calls a
// library template that could be emitted as a shared out-of-line copy built for this set.
//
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
// - An update is evaluated in double (with fused multiply-adds where the target has them), and
//   the sum is kept as a double that holds a float: it is rounded to 24 significant bits by
//   integer arithmetic on its bits. When the value lies farther from the midpoint between two
//   floats than the evaluation's error bound, that rounding is what the extended evaluation
//   gives too. A run is checked in pieces of CheckBits: a piece keeps, per lane, the smallest
//   such distance less the value's own rounding error, and the smallest binade met, and
//   compares them with the bound once at its end. Near a midpoint (about once in 10^6 updates
//   for random bits, more often where sums hover near zero) the piece is done again checking
//   every update, and only the lanes still in doubt are evaluated in extended precision.
// - A single-pulse code adds nothing for a bit at level 0, so such bits are skipped.
//
// So the sums, and with them every amplitude, equal those of the straightforward loop.

#include "SweepKernel.h"

#include "ReducedTrig.h"

#include <array>
#include <cmath>
#include <cstring>

#ifndef TORIVAL_SWEEP_ISA
#error "TORIVAL_SWEEP_ISA names the instruction set this copy of the kernel is built for"
#endif

namespace torival::sweep::TORIVAL_SWEEP_ISA {

namespace {

/** Runs are checked, and done again when in doubt, in pieces of this many bits. */
constexpr std::size_t CheckBits = 64;
static_assert(RunBits % CheckBits == 0);
/** The table of a run is built from direct values at multiples of Fine and below Fine. */
constexpr std::size_t Fine = 32;

/** std::bit_cast, which not every standard library of ours has (libc++ 13 for the web). */
template <typename To, typename From>
constexpr To BitCast(const From& from) {
  return __builtin_bit_cast(To, from);
}

/** The smaller of two sizes (no library template: see SweepKernel.h). */
constexpr std::size_t Least(std::size_t a, std::size_t b) {
  return a < b ? a : b;
}

/** Bounds of the double evaluation's error: per unit of pulse height, and relative to the sum.
 *  A cosine or sine at the middle of a bit is three angle sums away from direct values, each
 *  adding a few double roundings (1.1e-16 each): about 3.4e-15 in all; these leave room. */
constexpr double HeightError = 6e-15;
constexpr double SumError = 1e-15;
/** SumError in units of the last bit of a double, for a value anywhere in its binade. */
constexpr long long SumErrorUnits = 10;
static_assert(SumErrorUnits >= 2 * SumError * 0x1p52);

/** One update in extended precision, written as the straightforward loop writes it. */
float ExtendedUpdate(float sum, float start, float middle, bool twoPulses, std::size_t bitIndex0,
                     float omega, bool cosine) {
  const long double w = omega;
  const long double atStart = static_cast<long double>(bitIndex0) * w;
  auto wave = [cosine](long double x) { return cosine ? trig::Cos(x) : trig::Sin(x); };
  if (!twoPulses) return static_cast<float>(sum + static_cast<long double>(start) * wave(atStart));
  const long double atMiddle = (static_cast<long double>(bitIndex0 + 1) - 0.5L) * w;
  return static_cast<float>((sum + static_cast<long double>(start) * wave(atStart)) +
                            static_cast<long double>(middle) * wave(atMiddle));
}

// Lanes of frequencies as one vector each; the compiler maps them onto whatever vector
// registers the target has.
using DoubleLanes = double __attribute__((vector_size(Lanes * sizeof(double))));
using FloatLanes = float __attribute__((vector_size(Lanes * sizeof(float))));
using WordLanes = long long __attribute__((vector_size(Lanes * sizeof(double))));
using FloatMask = int __attribute__((vector_size(Lanes * sizeof(float))));

DoubleLanes LoadLanes(const double* from) {
  DoubleLanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

DoubleLanes Abs(DoubleLanes x) {
  const WordLanes noSign = WordLanes{} + 0x7fffffffffffffffLL;
  return BitCast<DoubleLanes>(BitCast<WordLanes>(x) & noSign);
}

/** Lanes whose value may round to another float than the double evaluation gives. */
FloatMask MayRoundOtherwise(DoubleLanes value, DoubleLanes bound) {
  const FloatLanes low = __builtin_convertvector(value - bound, FloatLanes);
  const FloatLanes high = __builtin_convertvector(value + bound, FloatLanes);
  return low != high;
}

bool AnyLane(FloatMask mask) {
  const auto words = BitCast<std::array<std::uint64_t, sizeof(FloatMask) / 8>>(mask);
  std::uint64_t any = 0;
  for (const std::uint64_t word : words) any |= word;
  return any != 0;
}

/** The bits of a double beyond a float's 24 significant ones, and half their range. */
constexpr long long DroppedBits = (1LL << 29) - 1;
constexpr long long HalfDropped = 1LL << 28;
constexpr long long ExponentBits = 0x7ff0000000000000LL;

/** What a piece of a run saw of its values, per lane: the closest approach to a midpoint
 *  between two floats, less the value's own rounding error, and the exponent bits of the
 *  smallest value. */
struct RunCheck {
  DoubleLanes Distance = DoubleLanes{} + HUGE_VAL;
  WordLanes Binade = WordLanes{} + ExponentBits;
};

/** x rounded to a float's 24 significant bits, kept as a double. Halfway cases go away from zero
 *  rather than to even; they are at distance 0 and so always done again. */
DoubleLanes RoundToFloat(DoubleLanes x, RunCheck& check) {
  const WordLanes bits = BitCast<WordLanes>(x);
  const WordLanes binade = bits & ExponentBits;
  // 2^e (1 + f) for x = +-2^e (1 + f + what a float keeps), and the midpoint 2^e (1 + 2^-24);
  // their difference is exact.
  const auto truncated = BitCast<DoubleLanes>(bits & (ExponentBits | DroppedBits));
  const auto midpoint = BitCast<DoubleLanes>(binade | HalfDropped);
  const DoubleLanes distance =
      Abs(truncated - midpoint) - BitCast<DoubleLanes>(binade) * (SumErrorUnits * 0x1p-52);
  check.Distance = distance < check.Distance ? distance : check.Distance;
  check.Binade = binade < check.Binade ? binade : check.Binade;
  return BitCast<DoubleLanes>((bits + HalfDropped) & ~DroppedBits);
}

/**
 * Whether a piece of a run may have rounded some value otherwise than the extended evaluation
 * would. A value v in binade 2^e (2^e <= |v| < 2^(e+1)) is off by at most heightBound plus
 * SumErrorUnits last bits of a double; it rounds as the extended one when its distance from the
 * midpoint exceeds that. The distance to the midpoint below 2^e, in the finer binade, is at
 * least 2^(e-25), so the bound must stay below that too; and a float there must not be
 * subnormal.
 */
bool RunInDoubt(const RunCheck& check, double heightBound) {
  const DoubleLanes binade = BitCast<DoubleLanes>(check.Binade);
  const WordLanes doubtful = (binade < 0x1p-126) | (2.0 * heightBound >= binade * 0x1p-25) |
                             (check.Distance <= heightBound);
  const auto words = BitCast<std::array<std::uint64_t, Lanes>>(doubtful);
  std::uint64_t any = 0;
  for (const std::uint64_t word : words) any |= word;
  return any != 0;
}

/** A block's table of cos(jw), sin(jw), j < tableBits, lane by lane: j = Fine * a + b from
 *  direct values at Fine * a and at b. */
void BuildTable(DoubleLanes w, std::size_t tableBits, double* tableCos, double* tableSin) {
  for (std::size_t a = 0; a * Fine < tableBits; ++a) {
    for (std::size_t f = 0; f < Lanes; ++f) {
      const double coarse = static_cast<double>(a * Fine) * w[f];
      const double coarseCos = trig::Cos(coarse);
      const double coarseSin = trig::Sin(coarse);
      for (std::size_t b = 0; b < Fine && a * Fine + b < tableBits; ++b) {
        const double fineCos =
            a == 0 ? trig::Cos(static_cast<double>(b) * w[f]) : tableCos[b * Lanes + f];
        const double fineSin =
            a == 0 ? trig::Sin(static_cast<double>(b) * w[f]) : tableSin[b * Lanes + f];
        const std::size_t j = a * Fine + b;
        tableCos[j * Lanes + f] = a == 0 ? fineCos : coarseCos * fineCos - coarseSin * fineSin;
        tableSin[j * Lanes + f] = a == 0 ? fineSin : coarseSin * fineCos + coarseCos * fineSin;
      }
    }
  }
}

/** One block's frequencies and what its runs share. */
struct Block {
  const PulseView& Train;
  const float* Omega;
  DoubleLanes HalfCos;  ///< cos(w/2): the middle of a bit from its start
  DoubleLanes HalfSin;
  const double* TableCos;
  const double* TableSin;
};

/** Bits [first, end) of the run starting at bit run, checking every update and evaluating the
 *  doubtful ones in extended precision. */
template <bool TwoPulses>
void CheckedRun(const Block& block, std::size_t run, std::size_t first, std::size_t end,
                DoubleLanes runCos, DoubleLanes runSin, DoubleLanes& sumReLanes,
                DoubleLanes& sumImLanes) {
  const PulseView& train = block.Train;
  FloatLanes sumRe = __builtin_convertvector(sumReLanes, FloatLanes);
  FloatLanes sumIm = __builtin_convertvector(sumImLanes, FloatLanes);
  for (std::size_t i = first; i < end; ++i) {
    const double p = train.Start[i];
    const DoubleLanes tc = LoadLanes(&block.TableCos[(i - run) * Lanes]);
    const DoubleLanes ts = LoadLanes(&block.TableSin[(i - run) * Lanes]);
    const DoubleLanes c = runCos * tc - runSin * ts;
    const DoubleLanes s = runSin * tc + runCos * ts;
    DoubleLanes re = __builtin_convertvector(sumRe, DoubleLanes) + p * c;
    DoubleLanes im = __builtin_convertvector(sumIm, DoubleLanes) + p * s;
    double height = std::fabs(p);
    if constexpr (TwoPulses) {
      const double q = train.Middle[i];
      re += q * (c * block.HalfCos - s * block.HalfSin);
      im += q * (s * block.HalfCos + c * block.HalfSin);
      height += std::fabs(q);
    }
    const double heightBound = height * HeightError;
    const FloatMask doubtful = MayRoundOtherwise(re, heightBound + Abs(re) * SumError) |
                               MayRoundOtherwise(im, heightBound + Abs(im) * SumError);
    const FloatLanes nextRe = __builtin_convertvector(re, FloatLanes);
    const FloatLanes nextIm = __builtin_convertvector(im, FloatLanes);
    if (AnyLane(doubtful)) {
      // Only the doubtful lanes, one at a time.
      const float middle = TwoPulses ? train.Middle[i] : 0.0F;
      for (std::size_t f = 0; f < Lanes; ++f) {
        if (doubtful[f] == 0) {
          sumRe[f] = nextRe[f];
          sumIm[f] = nextIm[f];
          continue;
        }
        const float w = block.Omega[f];
        sumRe[f] = ExtendedUpdate(sumRe[f], train.Start[i], middle, TwoPulses, i, w, true);
        sumIm[f] = ExtendedUpdate(sumIm[f], train.Start[i], middle, TwoPulses, i, w, false);
      }
    } else {
      sumRe = nextRe;
      sumIm = nextIm;
    }
  }
  sumReLanes = __builtin_convertvector(sumRe, DoubleLanes);
  sumImLanes = __builtin_convertvector(sumIm, DoubleLanes);
}

/** Sums of one block of Lanes frequencies over all bits. */
template <bool TwoPulses>
void SweepBlockOf(const PulseView& train, const float* omega, float* sumReOut, float* sumImOut,
                  double* table) {
  const std::size_t n = train.Bits;
  double* tableCos = table;
  double* tableSin = table + TableSize(n) / 2;
  DoubleLanes w;
  DoubleLanes halfCos;
  DoubleLanes halfSin;
  for (std::size_t f = 0; f < Lanes; ++f) {
    w[f] = omega[f];
    halfCos[f] = trig::Cos(w[f] / 2.0);
    halfSin[f] = trig::Sin(w[f] / 2.0);
  }
  BuildTable(w, Least(RunBits, n), tableCos, tableSin);
  const Block block{train, omega, halfCos, halfSin, tableCos, tableSin};
  const double heightBound = train.LargestHeight * HeightError;

  // The sums, each a float held in a double.
  DoubleLanes sumRe{};
  DoubleLanes sumIm{};
  std::size_t sent = 0;
  for (std::size_t run = 0; run < n; run += RunBits) {
    DoubleLanes runCos;
    DoubleLanes runSin;
    for (std::size_t f = 0; f < Lanes; ++f) {
      // run * w is exact in double: 21 bits times 24 bits.
      runCos[f] = trig::Cos(static_cast<double>(run) * w[f]);
      runSin[f] = trig::Sin(static_cast<double>(run) * w[f]);
    }
    auto angle = [&](std::size_t i, DoubleLanes& c, DoubleLanes& s) {
      const DoubleLanes tc = LoadLanes(&tableCos[(i - run) * Lanes]);
      const DoubleLanes ts = LoadLanes(&tableSin[(i - run) * Lanes]);
      c = runCos * tc - runSin * ts;
      s = runSin * tc + runCos * ts;
    };
    const std::size_t runEnd = Least(n, run + RunBits);
    for (std::size_t piece = run; piece < runEnd; piece += CheckBits) {
      const std::size_t end = Least(runEnd, piece + CheckBits);
      const DoubleLanes startRe = sumRe;
      const DoubleLanes startIm = sumIm;
      RunCheck check;
      if constexpr (TwoPulses) {
        for (std::size_t i = piece; i < end; ++i) {
          DoubleLanes c;
          DoubleLanes s;
          angle(i, c, s);
          const double p = train.Start[i];
          const double q = train.Middle[i];
          const DoubleLanes middleCos = c * halfCos - s * halfSin;
          const DoubleLanes middleSin = s * halfCos + c * halfSin;
          sumRe = RoundToFloat((sumRe + p * c) + q * middleCos, check);
          sumIm = RoundToFloat((sumIm + p * s) + q * middleSin, check);
        }
      } else {
        for (; sent < train.SentCount && train.Sent[sent] < end; ++sent) {
          const std::size_t i = train.Sent[sent];
          DoubleLanes c;
          DoubleLanes s;
          angle(i, c, s);
          const double p = train.Start[i];
          sumRe = RoundToFloat(sumRe + p * c, check);
          sumIm = RoundToFloat(sumIm + p * s, check);
        }
      }
      if (!RunInDoubt(check, heightBound)) continue;
      sumRe = startRe;
      sumIm = startIm;
      CheckedRun<TwoPulses>(block, run, piece, end, runCos, runSin, sumRe, sumIm);
    }
  }
  for (std::size_t f = 0; f < Lanes; ++f) {
    sumReOut[f] = static_cast<float>(sumRe[f]);
    sumImOut[f] = static_cast<float>(sumIm[f]);
  }
}

}  // namespace

void SweepBlock(const PulseView& pulses, const float* omega, float* sumRe, float* sumIm,
                double* table) {
  if (pulses.Middle == nullptr) {
    SweepBlockOf<false>(pulses, omega, sumRe, sumIm, table);
  } else {
    SweepBlockOf<true>(pulses, omega, sumRe, sumIm, table);
  }
}

}  // namespace torival::sweep::TORIVAL_SWEEP_ISA
