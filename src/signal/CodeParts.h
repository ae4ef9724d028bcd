#pragma once

// The parts several line codes' definitions are built from: tokens of one bit, states of a sign,
// the rows of levels, the pulses' transforms and the sums of the theory, and the receivers'
// readers and decoders. A part that one code alone uses stays in that code's file.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "LineCode.h"
#include "Receiver.h"
#include "Threads.h"

namespace torival::parts {

// --- Machines

/** A code that reads its bits one at a time: a zero and a one. */
inline constexpr std::string_view BitTokens[] = {"0", "1"};

/** The fields of a state that holds nothing for the learner. */
std::vector<StateField> NoFields(int state);

/** A sign as a state: +1 is 1, −1 is 0. */
constexpr int SignState(float sign) {
  return sign > 0.0F ? 1 : 0;
}
constexpr int SignOf(int state) {
  return (state & 1) != 0 ? 1 : -1;
}

/** A state that is the last pulse's sign (the codes of alternating marks). */
std::vector<StateField> LastPulse(int state);

/** The state of the substitution codes that count marks since their last substitution (HDB3,
 *  B3ZS): the last pulse's sign in bit 0, and OddMarks set after an odd count. */
inline constexpr int OddMarks = 2;
std::vector<StateField> LastPulseAndParity(int state);

/** A one-bit step that sends `first` in the bit's first half and `second` in its second. Inline:
 *  every bit of a long sequence makes one. */
inline TokenStep BitStep(float first, float second, int next, std::string_view rule) {
  TokenStep step;
  step.Levels[0] = first;
  step.Seconds[0] = second;
  step.Next = next;
  step.Rule = rule;
  return step;
}

/** The step of the substitution codes' token of `zeros` zeros and a one: AMI's mark after them,
 *  opposite to the last pulse; the state's bit 0 is the last pulse's sign. */
TokenStep MarkAfterZeros(std::size_t zeros, float last, std::string_view rule);

// --- The rows a learner draws a signal on, highest first

inline constexpr float BinaryRows[] = {1.0F, -1.0F};
inline constexpr float TernaryRows[] = {1.0F, 0.0F, -1.0F};
inline constexpr float QuaternaryRows[] = {1.0F, 1.0F / 3.0F, -1.0F / 3.0F, -1.0F};
inline constexpr float UnipolarRows[] = {1.0F, 0.0F};

// --- Theory

/** |P(w)|² of a unit pulse a whole bit long, half a bit long, and of +1 then −1 for a half bit
 *  each (Manchester's). */
double FullPulsePower(double w);
double HalfPulsePower(double w);
double SplitPulsePower(double w);

/** The density of levels whose mean square is `zero` and whose neighbours correlate by `one`
 *  (AMI's alternating marks: 1/2 and −1/4; independent levels ±1: 1 and 0), with a pulse power. */
double CorrelatedDensity(double power, double zero, double one, double w);
/** The same levels' E|A(w)|² for `bits` bits exactly: (|P|²/N) Σ_{|k|<N} (1 − |k|/N) R_k e^{-iwk}. */
double CorrelatedExpected(double power, double zero, double one, std::size_t bits, double w);

/** |Σ_{k=1..n} e^{-iwk}|² = sin²(nw/2) / sin²(w/2): where a constant mean level makes its
 *  discrete lines (at w = 0 and at every multiple of 2π). */
double DirichletSquared(std::size_t bits, double w);

/**
 * The levels' part of a token machine's density per bit, for independent equiprobable bits:
 * the signal is a train of blocks, one per token, each a token's levels from the state it found.
 * With B its block's transform, L its length and t its start,
 * S = (E|B|² + 2 Re Σ_{k≥1} E[B_j conj(B_{j+k}) e^{iw(t_{j+k}-t_j)}]) / E[L],
 * the sum over later tokens running through the machine's states as a geometric series of
 * matrices: u (I − A)^{-1} v. Times the pulse's power, the code's density.
 */
double TokenDensity(const TokenMachine& machine, double omega);

/** A token machine's level changes per bit in the long run, the change into each token from the
 *  level its state was entered with included. */
double TokenTransitions(const TokenMachine& machine);

/** A code's density and transitions from its machine under the default conventions (which only
 *  oppose its signal or fix a state the long run forgets), for full-width pulses. */
template <TokenMachine (*Machine)(const Conventions&, int)>
double MachineDensity(double w) {
  return FullPulsePower(w) * TokenDensity(Machine({}, 0), w);
}
template <TokenMachine (*Machine)(const Conventions&, int)>
double MachineTransitions() {
  return TokenTransitions(Machine({}, 0));
}

// --- Receivers

/** The levels a receiver's decisions tell apart, ascending. */
inline constexpr double BinaryLevels[] = {-1.0, 1.0};
inline constexpr double TernaryLevels[] = {-1.0, 0.0, 1.0};
inline constexpr double QuaternaryLevels[] = {-1.0, -1.0 / 3.0, 1.0 / 3.0, 1.0};
inline constexpr double UnipolarLevels[] = {0.0, 1.0};

/** A one where the decision is the low level (NRZ), or the high one (the unipolar codes, the
 *  bipolar pulse). */
std::size_t ReadLowAsOne(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                         std::size_t, std::vector<std::int8_t>&);
std::size_t ReadHighAsOne(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                          std::size_t, std::vector<std::int8_t>&);
/** A one where the level changed (NRZI, MLT-3). */
std::size_t ReadChanges(const Receiver& receiver, const Decisions& decisions,
                        std::span<std::uint8_t> bits, std::size_t, std::vector<std::int8_t>&);

/** Whether pulse k, which repeats the last one, ends a substitution: if so, the rule writes into
 *  `bits` what the substitution stood for and moves k to its last pulse. */
using SubstitutionRule = bool (*)(std::span<const std::int8_t> pulses, std::size_t& k,
                                  std::span<std::uint8_t> bits);

/**
 * The three-level codes' decoder, over pulses −1, 0 and +1: a pulse is a one unless it belongs to
 * a substitution, by the code's Rule. Each code's rule makes a decoder of its own, so that it is
 * inlined into the many window decodes of CountSpread, and a decoder can be stopped and copied,
 * so that windows that differ in one pulse decode what comes before it once.
 */
template <SubstitutionRule Rule>
struct PulseDecoder {
  std::size_t At = 0;          ///< the next pulse to read
  int Last = 0;                ///< the last pulse read (at first, the one taken as sent before)
  std::size_t Violations = 0;  ///< pulses that repeated the one before without a substitution

  /** Reads the pulses before `until` (the ones into `bits`, zeros already). */
  void Run(std::span<const std::int8_t> pulses, std::size_t until, std::span<std::uint8_t> bits) {
    for (; At < until; ++At) {
      const int p = pulses[At];
      if (p == 0) continue;
      const bool substitution = p == Last && Rule(pulses, At, bits);
      if (!substitution) {
        bits[At] = 1;
        if (p == Last) ++Violations;
      }
      Last = pulses[At];
    }
  }
};

/** The pulses −1, 0 and +1 of three-level decisions, decoded by a code's substitutions. */
template <SubstitutionRule Rule>
std::size_t ReadPulses(const Receiver& receiver, const Decisions& decisions,
                       std::span<std::uint8_t> bits, std::size_t,
                       std::vector<std::int8_t>& pulses) {
  pulses.resize(decisions.Classes.size());
  for (std::size_t k = 0; k < pulses.size(); ++k) {
    pulses[k] = static_cast<std::int8_t>(decisions.Classes[k] - 1);
  }
  PulseDecoder<Rule> decoder{0, receiver.PulseBeforeFirst};
  decoder.Run(pulses, pulses.size(), bits);
  return decoder.Violations;
}

/** The wrong bits a lone wrong decision makes, decoding the sent pulses with it in a window as
 *  far each way as the code's reach (see Receiver::CountSpread). The rule reads `Lookahead`
 *  pulses past the one it decides: what it decided before that far ahead of the wrong pulse is
 *  what it decides of the sent pulses, decoded once for both. */
template <SubstitutionRule Rule, std::size_t Lookahead>
SpreadTable CountSpread(const Receiver& receiver, std::span<const std::uint8_t> sentClass) {
  constexpr std::size_t Longest = 32;
  const std::size_t before = receiver.SubstitutionReach;
  const std::size_t after = receiver.SubstitutionReach;
  constexpr std::size_t Piece = std::size_t{1} << 16;
  const std::size_t n = sentClass.size();
  std::vector<std::int8_t> pulses(n);
  for (std::size_t k = 0; k < n; ++k) pulses[k] = static_cast<std::int8_t>(sentClass[k] - 1);
  const auto count = [&](std::size_t piece, SpreadTable& spread) {
    const std::size_t first = piece * Piece;
    const std::size_t end = std::min(n, first + Piece);
    // The pulse before each window, found from the piece's start.
    int last = receiver.PulseBeforeFirst;
    std::size_t lastAt = 0;
    if (first > before) {
      lastAt = first - before;
      for (std::size_t k = lastAt; k-- > 0;) {
        if (pulses[k] != 0) {
          last = pulses[k];
          break;
        }
      }
    }
    std::array<std::int8_t, Longest> changed{};
    std::array<std::uint8_t, Longest> sentBits{};
    std::array<std::uint8_t, Longest> common{};
    std::array<std::uint8_t, Longest> bits{};
    for (std::size_t j = first; j < end; ++j) {
      const std::size_t from = j > before ? j - before : 0;
      const std::size_t size = std::min(n, j + after) - from;
      for (; lastAt < from; ++lastAt) {
        if (pulses[lastAt] != 0) last = pulses[lastAt];
      }
      const std::span<const std::int8_t> window(pulses.data() + from, size);
      const std::size_t at = j - from;
      std::fill_n(common.begin(), size, 0);
      PulseDecoder<Rule> prefix{0, last};
      prefix.Run(window, at > Lookahead ? at - Lookahead : 0, std::span(common.data(), size));
      sentBits = common;
      PulseDecoder<Rule> sent = prefix;
      sent.Run(window, size, std::span(sentBits.data(), size));
      for (int wrong = -1; wrong <= 1; ++wrong) {
        if (wrong == pulses[j]) continue;
        std::copy(window.begin(), window.end(), changed.begin());
        changed[at] = static_cast<std::int8_t>(wrong);
        bits = common;
        PulseDecoder<Rule> decoder = prefix;
        decoder.Run(std::span(changed.data(), size), size, std::span(bits.data(), size));
        std::size_t differ = 0;
        for (std::size_t k = 0; k < size; ++k) differ += bits[k] != sentBits[k];
        spread[static_cast<std::size_t>(pulses[j] + 1)][static_cast<std::size_t>(wrong + 1)] +=
            static_cast<double>(differ);
      }
    }
  };
  // Whole counts, exact in a double, add up the same in any order.
  SpreadTable total{};
  InPieces((n + Piece - 1) / Piece, SpreadTable{}, count, [&total](const SpreadTable& spread) {
    for (std::size_t sent = 0; sent < 3; ++sent) {
      for (std::size_t decided = 0; decided < 3; ++decided)
        total[sent][decided] += spread[sent][decided];
    }
  });
  return total;
}

}  // namespace torival::parts
