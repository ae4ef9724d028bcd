#pragma once

// A line code's receiver: what one of its decisions integrates, the levels it tells apart, how it
// reads bits off its decisions (and what breaches of its rule it sees), and which sum of the
// error theory expects what it gets wrong. Each code's definition holds its own; the channel runs
// whichever the code has.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ErrorTheory.h"
#include "LineCode.h"

namespace torival {

/** What one decision integrates: a whole interval, a 2B1Q symbol of two, the first half alone
 *  (the bipolar pulse code's pulse) or each half. */
enum class DecisionSpan { Interval, Symbol, FirstHalf, EachHalf };

/** Halves a decision integrates, and so the receiver filter's length in half bits. */
int HalvesPerDecision(DecisionSpan span);

/** The class of a decision: how many of the thresholds halfway between the ascending `levels` it
 *  lies above. Counted without a branch, which noise would make the processor guess wrong half
 *  the time, and inline, as it runs for every decision. */
inline int Classify(std::span<const double> levels, double value) {
  int c = 0;
  for (std::size_t t = 0; t + 1 < levels.size(); ++t) {
    c += static_cast<int>(value > (levels[t] + levels[t + 1]) / 2.0);
  }
  return c;
}

/** One detection's decisions, for a code's rule to read bits off. */
struct Decisions {
  std::span<const double> Values;  ///< one per decision, in level units
  std::span<const int> Classes;
};

struct Receiver;

/** Reads the bits (zeros on entry, at least `typed` of them) off the decisions, and returns the
 *  breaches of the code's rule it saw; `pulses` is room for the three-level codes. */
using BitReader = std::size_t (*)(const Receiver& receiver, const Decisions& decisions,
                                  std::span<std::uint8_t> bits, std::size_t typed,
                                  std::vector<std::int8_t>& pulses);

struct Receiver {
  DecisionSpan Span;
  std::span<const double> Levels;  ///< the levels its decisions tell apart, ascending
  BitReader ReadBits;
  /** The expected wrong bits, summed over the sequence. */
  double (*ExpectedErrors)(const ErrorChances& chances);
  /** The substitution codes: the wrong bits a lone wrong decision makes, summed over the
   *  noiseless decisions' classes, by the class sent and the class decided (the same on any
   *  number of threads); none for the other codes. */
  SpreadTable (*CountSpread)(const Receiver& receiver,
                             std::span<const std::uint8_t> sentClass) = nullptr;
  /** Whether ReadBits reads the decisions' values as well as their classes. */
  bool ReadsValues = false;
  /** Intervals a wrong decision's effect on the decoder reaches, each way, at most. */
  std::size_t SubstitutionReach = 0;
  /** The line's class before the first bit, where a code reads bits off changes of level. */
  int InitialClass = 0;
  /** The pulse the decoders of alternating marks take as sent before the first: the
   *  substitution codes', pseudoternary's and CMI's coders start as if one had gone (the opposite
   *  of their first mark); AMI knows of none. */
  int PulseBeforeFirst = 0;
  /** Manchester: whether a zero turns up, as the coder's conventions say. */
  bool ZeroUp = false;
};

/** The code's receiver, for a signal sent by the conventions given. */
Receiver ReceiverOf(const LineCoding& coding);

}  // namespace torival
