// The sweep's inner loop, compiled once per instruction set: TORIVAL_SWEEP_ISA names the
// namespace of this copy. Nothing here has external linkage but SweepBlock, and nothing calls a
// library template that could be emitted as a shared out-of-line copy built for this set.
//
// The sweep. Each frequency accumulates its own cosine and sine sums bit by bit, rounding to a
// 32-bit float after every update, exactly as the straightforward extended-precision loop does;
// only the way each update's value is obtained differs:
//
// - Frequencies are independent, so they run in blocks of Lanes side by side, each block in
//   groups of vector registers (see Parts), and blocks are shared among the cores.
// - cos((k-1)w) and sin((k-1)w) are not called afresh for every bit. Bits come in runs of
//   RunBits; a run starting at bit index b takes cos(bw), sin(bw) (from direct calls every
//   RunsApart runs, one angle sum away from them between) and combines them with a per-group
//   table of cos(jw), sin(jw), j < RunBits, by the angle-sum formulas (the table itself is built
//   the same way from a few direct values). Every value is a fixed few roundings in double away
//   from the true one; no error accumulates along the bits.
// - An update is evaluated in double (with fused multiply-adds where the target has them), and
//   the sum is kept as a double that holds a float: it is rounded to 24 significant bits by
//   integer arithmetic on its bits. When the value lies farther from the midpoint between two
//   floats than the evaluation's error bound, that rounding is what the extended evaluation
//   gives too. A run is checked in pieces of CheckBits. Per value, four integer operations on
//   its two 32-bit halves keep the smallest distance of its dropped bits from their midpoint and
//   the smallest exponent met; once per piece these are compared with the bound. Near a
//   midpoint (about once in 10^6 updates for random bits, more often where sums hover near zero)
//   the piece is done again in the registers concerned, checking every update, and only the
//   lanes still in doubt are evaluated in extended precision.
// - A single-pulse code adds nothing for a bit at level 0, so such bits are skipped (through a
//   list of the others, unless every bit sends).
//
// So the sums, and with them every amplitude, equal those of the straightforward loop.

#include "SweepKernel.h"

#include "ReducedTrig.h"

#include <array>
#include <cmath>
#include <cstring>

// The generic copy, which processors other than x86-64 and WebAssembly take, uses no intrinsic
// of any target; the tests build it on x86-64 too (TORIVAL_SWEEP_GENERIC), so that it is
// compiled and checked on every build.
#if !defined(__SSE2__) && !defined(__wasm_simd128__) && !defined(TORIVAL_SWEEP_GENERIC)
#define TORIVAL_SWEEP_GENERIC
#endif
#if defined(TORIVAL_SWEEP_GENERIC)
#elif defined(__SSE2__)
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#ifndef TORIVAL_SWEEP_ISA
#error "TORIVAL_SWEEP_ISA names the instruction set this copy of the kernel is built for"
#endif

namespace torival::sweep::TORIVAL_SWEEP_ISA {

namespace {

/** Runs are checked, and done again when in doubt, in pieces of this many bits: short enough
 *  that periodic bits, whose sums often come near zero, redo little. */
constexpr std::size_t CheckBits = 32;
static_assert(RunBits % CheckBits == 0);
/** The table of a run is built from direct values at multiples of Fine and below Fine. */
constexpr std::size_t Fine = 32;
/** The angle at a run's start is taken the same way: direct values every RunsApart runs, and a
 *  per-group table of the angles of the runs between. */
constexpr std::size_t RunsApart = 16;

/** std::bit_cast, which not every standard library of ours has (libc++ 13 for the web). */
template <typename To, typename From>
constexpr To BitCast(const From& from) {
  return __builtin_bit_cast(To, from);
}

/** The smaller of two sizes (no library template: see SweepKernel.h). */
constexpr std::size_t Least(std::size_t a, std::size_t b) {
  return a < b ? a : b;
}

/**
 * Bounds of the double evaluation's error, per unit of pulse height and in last bits of a double
 * of the value's binade. With u = 2^-53: a direct cosine or sine is within 2u (one last bit) of
 * the true one; a table entry or the angle at a run's start, one angle sum away, within 7.7u;
 * the angle of a bit, one more angle sum, within 23.8u; an update p c - q s with c, s that far
 * off and their factors rounded once, within 54u (6.0e-15) per unit of |p| + |q| before the
 * sum's own roundings. These two and the sum's last rounding (half a last bit) stay within the
 * bounds, with room. docs/sweep-error-bounds.md derives each step: redo it after any change to
 * the arithmetic below.
 */
constexpr double HeightError = 8e-15;
constexpr long long SumErrorUnits = 10;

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

// A block's frequencies go through in groups, each group's in Parts vector registers of the
// target's width (16 bytes for SSE and WebAssembly, 32 for AVX2, 64 for AVX-512), every step
// written per register: a vector wider than the target's registers would be split by the
// compiler, through memory. A group takes as many registers as keep the vector units busy while
// each sum waits for its previous update, and no more than fit in the register file.
#if defined(__AVX512F__)
constexpr std::size_t RegisterBytes = 64;
constexpr std::size_t Parts = 2;
#elif defined(__AVX__)
constexpr std::size_t RegisterBytes = 32;
constexpr std::size_t Parts = 2;
#else
constexpr std::size_t RegisterBytes = 16;
constexpr std::size_t Parts = 4;
#endif
/** Frequencies per register, and per group. */
constexpr std::size_t Width = RegisterBytes / sizeof(double);
constexpr std::size_t GroupLanes = Parts * Width;
static_assert(Lanes % GroupLanes == 0);

using Doubles = double __attribute__((vector_size(RegisterBytes)));
using Words = long long __attribute__((vector_size(RegisterBytes)));
/** A group's values, register by register. */
using GroupDoubles = std::array<Doubles, Parts>;

Doubles Load(const double* from) {
  Doubles lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

// a b + c and c - a b, fused where the target can: the x86-64 copies contract them
// (-ffp-contract=fast), and WebAssembly has them only as relaxed SIMD's multiply-adds, which an
// engine may fuse or not, lane by lane. The error bounds below hold either way.
#if defined(__wasm_relaxed_simd__)
// The compiler's builtins still carry the proposal's first opcodes; web/tools/relaxed.mjs gives
// them the standard's after linking. Their operands stay in this order: a, b, then c.
Doubles MulAdd(Doubles a, Doubles b, Doubles c) {
  return BitCast<Doubles>(__builtin_wasm_fma_f64x2(BitCast<v128_t>(a), BitCast<v128_t>(b),
                                                   BitCast<v128_t>(c)));
}
Doubles NegMulAdd(Doubles a, Doubles b, Doubles c) {
  return BitCast<Doubles>(__builtin_wasm_fms_f64x2(BitCast<v128_t>(a), BitCast<v128_t>(b),
                                                   BitCast<v128_t>(c)));
}
#else
Doubles MulAdd(Doubles a, Doubles b, Doubles c) {
  return a * b + c;
}
Doubles NegMulAdd(Doubles a, Doubles b, Doubles c) {
  return c - a * b;
}
#endif

/** The bits of a double beyond a float's 24 significant ones, and half their range. */
constexpr long long DroppedBits = (1LL << 29) - 1;
constexpr long long HalfDropped = 1LL << 28;
constexpr long long ExponentBits = 0x7ff0000000000000LL;

// The check works on each double's two 32-bit halves (little-endian, as on every target here):
// the high half keeps the exponent bits, the low half the bits a float drops.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
using Halves = int __attribute__((vector_size(RegisterBytes)));
using UnsignedHalves = unsigned __attribute__((vector_size(RegisterBytes)));

/** What a piece of a run saw of its values, per lane, in one 64-bit word: in the high half the
 *  exponent bits of the smallest value, in the low half the closest approach of the dropped bits
 *  to their midpoint, in units of the last bit of a double of the value's own binade. Both are
 *  minima of unsigned 32-bit halves: four integer operations per value on any vector unit. The
 *  cosine and sine sums keep theirs apart, so that one sum near zero does not put the other's
 *  distances into its finer binade. */
struct RunCheck {
  std::array<UnsignedHalves, Parts> Re;
  std::array<UnsignedHalves, Parts> Im;
  RunCheck() {
    for (UnsignedHalves& closest : Re) closest = ~UnsignedHalves{};
    for (UnsignedHalves& closest : Im) closest = ~UnsignedHalves{};
  }
};

/** x rounded to a float's 24 significant bits, kept as a double. Halfway cases go away from zero
 *  rather than to even; they are at distance 0 and so always done again. */
Doubles RoundToFloat(Doubles x, UnsignedHalves& closest) {
  const Words bits = BitCast<Words>(x);
  // The high half less 0 stays the exponent bits (at most 0x7ff00000, not negative); the low
  // half becomes the dropped bits less their midpoint, in [-2^28, 2^28).
  const Halves offset =
      BitCast<Halves>(bits & (ExponentBits | DroppedBits)) - BitCast<Halves>(Words{} + HalfDropped);
  const auto distance = BitCast<UnsignedHalves>(offset < 0 ? -offset : offset);
  closest = distance < closest ? distance : closest;
  return BitCast<Doubles>((bits + HalfDropped) & ~DroppedBits);
}

/** A value of the double evaluation as the check sees it. The tests build a copy
 *  (TORIVAL_SWEEP_PUSHED) that moves every value three quarters of its error bound toward the
 *  midpoint between floats above its truncation, far more than the evaluation is ever off in
 *  practice: the check must still catch every rounding that then goes the other way. */
Doubles AsEvaluated(Doubles x, [[maybe_unused]] double heightBound) {
#ifdef TORIVAL_SWEEP_PUSHED
  const Words bits = BitCast<Words>(x);
  const auto midpoint = BitCast<Doubles>((bits & ~DroppedBits) | HalfDropped);
  const auto lastBit = BitCast<Doubles>(bits & ExponentBits) * 0x1p-52;
  const Doubles push = 0.75 * (heightBound + (SumErrorUnits - 2) * lastBit);
  return x + (midpoint > x ? push : -push);
#else
  return x;
#endif
}

/**
 * The lanes whose values may have rounded otherwise than the extended evaluation would, from
 * what a check saw of them. A value v in binade 2^e (2^e <= |v| < 2^(e+1)) is off by at most
 * heightBound plus SumErrorUnits last bits of a double; it rounds as the extended one when its
 * distance from the midpoint exceeds that. Measured in the last bits of the smallest binade met,
 * heightBound is largest, so one comparison with the smallest distance covers every value seen.
 * The distance to the midpoint below 2^e, in the finer binade, is at least 2^(e-25), so the
 * bound must stay below that too; and a float there must not be subnormal.
 */
Words DoubtfulLanes(UnsignedHalves closestSeen, double heightBound) {
  const Words closest = BitCast<Words>(closestSeen);
  const auto binade = BitCast<Doubles>(closest & ExponentBits);
  // The distance, below 2^29, as a double: put in the significand of 2^52, which is then taken
  // away.
  const Doubles distance =
      BitCast<Doubles>((closest & 0xffffffffLL) | 0x4330000000000000LL) - 0x1p52;
  return (binade < 0x1p-126) | (2.0 * heightBound >= binade * 0x1p-25) |
         ((distance - SumErrorUnits) * (binade * 0x1p-52) <= heightBound);
}

/** Whether any lane of a mask is set, in one instruction where the target has one: the
 *  compiler would pass a mask through memory lane by lane, a stall on every update of a checked
 *  run. */
bool AnyLane(Words mask) {
#if defined(TORIVAL_SWEEP_GENERIC)
  const auto words = BitCast<std::array<std::uint64_t, Width> >(mask);
  std::uint64_t any = 0;
  for (const std::uint64_t word : words) any |= word;
  return any != 0;
#elif defined(__AVX512F__)
  const auto bits = BitCast<__m512i>(mask);
  return _mm512_test_epi64_mask(bits, bits) != 0;
#elif defined(__AVX__)
  const auto bits = BitCast<__m256i>(mask);
  return _mm256_testz_si256(bits, bits) == 0;
#elif defined(__SSE4_1__)
  const auto bits = BitCast<__m128i>(mask);
  return _mm_testz_si128(bits, bits) == 0;
#elif defined(__SSE2__)
  return _mm_movemask_epi8(BitCast<__m128i>(mask)) != 0;
#elif defined(__wasm_simd128__)
  return wasm_v128_any_true(BitCast<v128_t>(mask));
#endif
}

/** A group's table of cos(jw), sin(jw), j < tableBits, lane by lane: j = Fine * a + b from
 *  direct values at Fine * a and at b. */
void BuildTable(const double* w, std::size_t tableBits, double* tableCos, double* tableSin) {
  for (std::size_t a = 0; a * Fine < tableBits; ++a) {
    for (std::size_t f = 0; f < GroupLanes; ++f) {
      const double coarse = static_cast<double>(a * Fine) * w[f];
      const double coarseCos = trig::Cos(coarse);
      const double coarseSin = trig::Sin(coarse);
      for (std::size_t b = 0; b < Fine && a * Fine + b < tableBits; ++b) {
        const double fineCos =
            a == 0 ? trig::Cos(static_cast<double>(b) * w[f]) : tableCos[b * GroupLanes + f];
        const double fineSin =
            a == 0 ? trig::Sin(static_cast<double>(b) * w[f]) : tableSin[b * GroupLanes + f];
        const std::size_t j = a * Fine + b;
        tableCos[j * GroupLanes + f] = a == 0 ? fineCos : coarseCos * fineCos - coarseSin * fineSin;
        tableSin[j * GroupLanes + f] = a == 0 ? fineSin : coarseSin * fineCos + coarseCos * fineSin;
      }
    }
  }
}

/** One group's frequencies and what its runs share. */
struct Group {
  const PulseView& Train;
  const float* Omega;
  GroupDoubles HalfCos;  ///< cos(w/2): the middle of a bit from its start
  GroupDoubles HalfSin;
  const double* TableCos;
  const double* TableSin;
};

/** The pulse heights of one piece of a run, as doubles: broadcast to every lane straight from
 *  memory, without a conversion per bit. */
struct PieceHeights {
  alignas(64) double Start[CheckBits];
  alignas(64) double Middle[CheckBits];

  PieceHeights(const PulseView& train, std::size_t piece, std::size_t end, bool twoPulses) {
    for (std::size_t i = piece; i < end; ++i) Start[i - piece] = train.Start[i];
    if (!twoPulses) return;
    for (std::size_t i = piece; i < end; ++i) Middle[i - piece] = train.Middle[i];
  }
};

/** cos and sin of (run + j) w in register `part`, from the run's direct values and the table. */
struct RunAngles {
  const Group& Frequencies;
  GroupDoubles Cos;
  GroupDoubles Sin;

  void At(std::size_t j, std::size_t part, Doubles& c, Doubles& s) const {
    const std::size_t at = j * GroupLanes + part * Width;
    const Doubles tc = Load(&Frequencies.TableCos[at]);
    const Doubles ts = Load(&Frequencies.TableSin[at]);
    c = NegMulAdd(Sin[part], ts, Cos[part] * tc);
    s = MulAdd(Cos[part], ts, Sin[part] * tc);
  }
};

/** The update of bit `at` of a piece to both sums of register `part`, in double: p e^(i k w) for
 *  one pulse; for two, with the middle's angle folded in, (p + q e^(i w/2)) e^(i k w), which
 *  takes two products fewer than turning the angle to the middle first. */
template <bool TwoPulses>
void AddPulses(const Group& group, const PieceHeights& heights, std::size_t at, std::size_t part,
               Doubles c, Doubles s, Doubles& re, Doubles& im) {
  const double p = heights.Start[at];
  if constexpr (TwoPulses) {
    const double q = heights.Middle[at];
    const Doubles a = MulAdd(q + Doubles{}, group.HalfCos[part], p + Doubles{});
    const Doubles b = q * group.HalfSin[part];
    re = NegMulAdd(s, b, MulAdd(c, a, re));
    im = MulAdd(c, b, MulAdd(s, a, im));
  } else {
    re = MulAdd(p + Doubles{}, c, re);
    im = MulAdd(p + Doubles{}, s, im);
  }
}

/** Bits [first, end) of a run in register `part`, checking every update and evaluating the
 *  doubtful lanes in extended precision. */
template <bool TwoPulses>
[[gnu::noinline]] void CheckedRun(const Group& group, const RunAngles& angles,
                                  const PieceHeights& heights, std::size_t run, std::size_t first,
                                  std::size_t end, std::size_t part, Doubles& sumRe,
                                  Doubles& sumIm) {
  const PulseView& train = group.Train;
  for (std::size_t i = first; i < end; ++i) {
    const std::size_t at = i - first;
    Doubles c;
    Doubles s;
    angles.At(i - run, part, c, s);
    Doubles re = sumRe;
    Doubles im = sumIm;
    AddPulses<TwoPulses>(group, heights, at, part, c, s, re, im);
    UnsignedHalves closest = ~UnsignedHalves{};
    const double height =
        std::fabs(heights.Start[at]) + (TwoPulses ? std::fabs(heights.Middle[at]) : 0.0);
    re = RoundToFloat(AsEvaluated(re, height * HeightError), closest);
    im = RoundToFloat(AsEvaluated(im, height * HeightError), closest);
    const Words doubtful = DoubtfulLanes(closest, height * HeightError);
    if (AnyLane(doubtful)) {
      const float middle = TwoPulses ? train.Middle[i] : 0.0F;
      for (std::size_t lane = 0; lane < Width; ++lane) {
        if (doubtful[lane] == 0) continue;
        const float w = group.Omega[part * Width + lane];
        // The sums hold floats: the casts are exact.
        re[lane] = ExtendedUpdate(static_cast<float>(sumRe[lane]), train.Start[i], middle,
                                  TwoPulses, i, w, true);
        im[lane] = ExtendedUpdate(static_cast<float>(sumIm[lane]), train.Start[i], middle,
                                  TwoPulses, i, w, false);
      }
    }
    sumRe = re;
    sumIm = im;
  }
}

/** Sums of one group of frequencies over all bits. */
template <bool TwoPulses>
void SweepGroupOf(const PulseView& train, const float* omega, float* sumReOut, float* sumImOut,
                  double* table) {
  const std::size_t n = train.Bits;
  double* tableCos = table;
  double* tableSin = table + TableSize(n) / 2;
  // Lanes are set through plain arrays and loaded whole: a sum addressed lane by lane would be
  // kept in memory instead of registers.
  double w[GroupLanes];
  double halfCos[GroupLanes];
  double halfSin[GroupLanes];
  for (std::size_t f = 0; f < GroupLanes; ++f) {
    w[f] = omega[f];
    halfCos[f] = trig::Cos(w[f] / 2.0);
    halfSin[f] = trig::Sin(w[f] / 2.0);
  }
  Group group{train, omega, {}, {}, tableCos, tableSin};
  for (std::size_t part = 0; part < Parts; ++part) {
    group.HalfCos[part] = Load(&halfCos[part * Width]);
    group.HalfSin[part] = Load(&halfSin[part * Width]);
  }
  BuildTable(w, Least(RunBits, n), tableCos, tableSin);
  const double heightBound = train.LargestHeight * HeightError;

  // cos and sin of b RunBits w, b < RunsApart, for the runs between direct values.
  const std::size_t runsBetween = Least(RunsApart, (n + RunBits - 1) / RunBits);
  double betweenCos[RunsApart][GroupLanes];
  double betweenSin[RunsApart][GroupLanes];
  for (std::size_t b = 0; b < runsBetween; ++b) {
    for (std::size_t f = 0; f < GroupLanes; ++f) {
      betweenCos[b][f] = trig::Cos(static_cast<double>(b * RunBits) * w[f]);
      betweenSin[b][f] = trig::Sin(static_cast<double>(b * RunBits) * w[f]);
    }
  }

  // The sums, each a float held in a double.
  GroupDoubles sumRe{};
  GroupDoubles sumIm{};
  std::size_t sent = 0;
  double directCos[GroupLanes] = {};
  double directSin[GroupLanes] = {};
  for (std::size_t run = 0; run < n; run += RunBits) {
    const std::size_t between = run / RunBits % RunsApart;
    if (between == 0) {
      for (std::size_t f = 0; f < GroupLanes; ++f) {
        // run * w is exact in double: 21 bits times 24 bits.
        directCos[f] = trig::Cos(static_cast<double>(run) * w[f]);
        directSin[f] = trig::Sin(static_cast<double>(run) * w[f]);
      }
    }
    double runCos[GroupLanes];
    double runSin[GroupLanes];
    for (std::size_t f = 0; f < GroupLanes; ++f) {
      const double c = betweenCos[between][f];
      const double s = betweenSin[between][f];
      runCos[f] = between == 0 ? directCos[f] : directCos[f] * c - directSin[f] * s;
      runSin[f] = between == 0 ? directSin[f] : directSin[f] * c + directCos[f] * s;
    }
    RunAngles angles{group, {}, {}};
    for (std::size_t part = 0; part < Parts; ++part) {
      angles.Cos[part] = Load(&runCos[part * Width]);
      angles.Sin[part] = Load(&runSin[part * Width]);
    }
    const std::size_t runEnd = Least(n, run + RunBits);
    for (std::size_t piece = run; piece < runEnd; piece += CheckBits) {
      const std::size_t end = Least(runEnd, piece + CheckBits);
      const PieceHeights heights(train, piece, end, TwoPulses);
      const GroupDoubles startRe = sumRe;
      const GroupDoubles startIm = sumIm;
      RunCheck check;
      auto update = [&](std::size_t i) {
        for (std::size_t part = 0; part < Parts; ++part) {
          Doubles c;
          Doubles s;
          angles.At(i - run, part, c, s);
          AddPulses<TwoPulses>(group, heights, i - piece, part, c, s, sumRe[part], sumIm[part]);
          sumRe[part] = RoundToFloat(AsEvaluated(sumRe[part], heightBound), check.Re[part]);
          sumIm[part] = RoundToFloat(AsEvaluated(sumIm[part], heightBound), check.Im[part]);
        }
      };
      if (TwoPulses || train.SentCount == n) {
        for (std::size_t i = piece; i < end; ++i) update(i);
      } else {
        for (; sent < train.SentCount && train.Sent[sent] < end; ++sent) update(train.Sent[sent]);
      }
      // Only the registers in doubt are done again. Unrolled, with the checked run out of line,
      // so that the sums stay in registers.
#pragma GCC unroll 8
      for (std::size_t part = 0; part < Parts; ++part) {
        if (!AnyLane(DoubtfulLanes(check.Re[part], heightBound) |
                     DoubtfulLanes(check.Im[part], heightBound))) {
          continue;
        }
        Doubles re = startRe[part];
        Doubles im = startIm[part];
        CheckedRun<TwoPulses>(group, angles, heights, run, piece, end, part, re, im);
        sumRe[part] = re;
        sumIm[part] = im;
      }
    }
  }
  for (std::size_t part = 0; part < Parts; ++part) {
    const Doubles re = sumRe[part];
    const Doubles im = sumIm[part];
    for (std::size_t lane = 0; lane < Width; ++lane) {
      sumReOut[part * Width + lane] = static_cast<float>(re[lane]);
      sumImOut[part * Width + lane] = static_cast<float>(im[lane]);
    }
  }
}

}  // namespace

void SweepBlock(const PulseView& pulses, const float* omega, float* sumRe, float* sumIm,
                double* table) {
  for (std::size_t first = 0; first < Lanes; first += GroupLanes) {
    if (pulses.Middle == nullptr) {
      SweepGroupOf<false>(pulses, omega + first, sumRe + first, sumIm + first, table);
    } else {
      SweepGroupOf<true>(pulses, omega + first, sumRe + first, sumIm + first, table);
    }
  }
}

}  // namespace torival::sweep::TORIVAL_SWEEP_ISA
