#include "Receiver.h"

#include <algorithm>
#include <array>
#include <optional>

#include "Threads.h"

namespace torival {

namespace {

constexpr double Binary[] = {-1.0, 1.0};
constexpr double Ternary[] = {-1.0, 0.0, 1.0};
constexpr double Quaternary[] = {-1.0, -1.0 / 3.0, 1.0 / 3.0, 1.0};
constexpr double Unipolar[] = {0.0, 1.0};

/**
 * The three-level codes' decoder, over pulses -1, 0 and +1: a pulse is a one unless it belongs to
 * a substitution. A `Rule` says whether pulse k, which repeats the last one with two zeros before
 * it, ends a substitution: if so, it writes into `bits` what the substitution stood for and moves
 * k to its last pulse. Each code's rule makes a decoder of its own, so that it is inlined into the
 * many window decodes of CountSpread, and a decoder can be stopped and copied, so that windows
 * that differ in one pulse decode what comes before it once.
 */
template <bool (*Rule)(std::span<const std::int8_t>, std::size_t&, std::span<std::uint8_t>)>
struct PulseDecoder {
  std::size_t At = 0;          ///< the next pulse to read
  int Last = 0;                ///< the last pulse read (at first, the one taken as sent before)
  std::size_t Violations = 0;  ///< pulses that repeated the one before without a substitution

  /** Reads the pulses before `until` (the ones into `bits`, zeros already). */
  void Run(std::span<const std::int8_t> pulses, std::size_t until, std::span<std::uint8_t> bits) {
    for (; At < until; ++At) {
      const int p = pulses[At];
      if (p == 0) continue;
      bool substitution = false;
      if (p == Last && At >= 3 && pulses[At - 1] == 0 && pulses[At - 2] == 0) {
        substitution = Rule(pulses, At, bits);
      }
      if (!substitution) {
        bits[At] = 1;
        if (p == Last) ++Violations;
      }
      Last = pulses[At];
    }
  }
};

/** AMI: no substitutions. */
bool AmiSubstitutes(std::span<const std::int8_t>, std::size_t&, std::span<std::uint8_t>) {
  return false;
}

/** HDB3: 000V or B00V, the pulse repeating the one before with two zeros after it. */
bool Hdb3Substitutes(std::span<const std::int8_t> pulses, std::size_t& k,
                     std::span<std::uint8_t> bits) {
  const bool substitution = pulses[k - 3] == 0 || pulses[k - 3] == pulses[k];
  if (substitution) bits[k - 3] = 0;
  return substitution;
}

/** B8ZS: the first V of 000VB0VB. */
bool B8zsSubstitutes(std::span<const std::int8_t> pulses, std::size_t& k, std::span<std::uint8_t>) {
  const int p = pulses[k];
  const bool substitution = pulses[k - 3] == 0 && k + 4 < pulses.size() && pulses[k + 1] == -p &&
                            pulses[k + 2] == 0 && pulses[k + 3] == -p && pulses[k + 4] == p;
  if (substitution) k += 4;
  return substitution;
}

std::size_t ReadLowAsOne(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                         std::size_t, std::vector<std::int8_t>&) {
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) bits[k] = decisions.Classes[k] == 0;
  return 0;
}

std::size_t ReadHighAsOne(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                          std::size_t, std::vector<std::int8_t>&) {
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) bits[k] = decisions.Classes[k] == 1;
  return 0;
}

/** Manchester: which half is higher; halves of one class breach the code. */
std::size_t ReadManchester(const Receiver& receiver, const Decisions& decisions,
                           std::span<std::uint8_t> bits, std::size_t typed,
                           std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  for (std::size_t k = 0; k < typed; ++k) {
    const bool up = decisions.Values[2 * k] < decisions.Values[2 * k + 1];
    bits[k] = up != receiver.ZeroUp;
    violations +=
        static_cast<std::size_t>(decisions.Classes[2 * k] == decisions.Classes[2 * k + 1]);
  }
  return violations;
}

/** Miller: whether the halves differ. */
std::size_t ReadMiller(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                       std::size_t typed, std::vector<std::int8_t>&) {
  for (std::size_t k = 0; k < typed; ++k) {
    bits[k] = decisions.Classes[2 * k] != decisions.Classes[2 * k + 1];
  }
  return 0;
}

/** CMI: halves alike are a one, a low then a high half a zero; a high then a low half, and a one
 *  of the same mark as the one before, breach the code. */
std::size_t ReadCmi(const Receiver& receiver, const Decisions& decisions,
                    std::span<std::uint8_t> bits, std::size_t typed, std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  // The class of the last one's halves: before the first, the coder's pulse before it.
  int lastMark = receiver.PulseBeforeFirst > 0 ? 1 : 0;
  for (std::size_t k = 0; k < typed; ++k) {
    const int first = decisions.Classes[2 * k];
    const int second = decisions.Classes[2 * k + 1];
    bits[k] = first == second;
    if (first == second) {
      violations += static_cast<std::size_t>(first == lastMark);
      lastMark = first;
    } else {
      violations += static_cast<std::size_t>(first > second);
    }
  }
  return violations;
}

/** Differential Manchester: a one where the first half keeps the level of the half before it;
 *  halves alike breach the code. */
std::size_t ReadDifferentialManchester(const Receiver& receiver, const Decisions& decisions,
                                       std::span<std::uint8_t> bits, std::size_t typed,
                                       std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  int before = receiver.InitialClass;
  for (std::size_t k = 0; k < typed; ++k) {
    bits[k] = decisions.Classes[2 * k] == before;
    violations +=
        static_cast<std::size_t>(decisions.Classes[2 * k] == decisions.Classes[2 * k + 1]);
    before = decisions.Classes[2 * k + 1];
  }
  return violations;
}

/** Pseudoternary: a one where the level is zero; a pulse of the same sign as the one before
 *  breaches the code. */
std::size_t ReadPseudoternary(const Receiver& receiver, const Decisions& decisions,
                              std::span<std::uint8_t> bits, std::size_t,
                              std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  int last = receiver.PulseBeforeFirst + 1;  // the class of the coder's pulse before the first
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) {
    const int c = decisions.Classes[k];
    bits[k] = c == 1;
    if (c == 1) continue;
    violations += static_cast<std::size_t>(c == last);
    last = c;
  }
  return violations;
}

/** NRZI and MLT-3: a one where the level changed. */
std::size_t ReadChanges(const Receiver& receiver, const Decisions& decisions,
                        std::span<std::uint8_t> bits, std::size_t, std::vector<std::int8_t>&) {
  int before = receiver.InitialClass;
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) {
    bits[k] = decisions.Classes[k] != before;
    before = decisions.Classes[k];
  }
  return 0;
}

/** 2B1Q, Gray-coded: the sign bit, then whether the level is an inner one. */
std::size_t Read2B1Q(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                     std::size_t, std::vector<std::int8_t>&) {
  for (std::size_t m = 0; m < decisions.Classes.size(); ++m) {
    const int c = decisions.Classes[m];
    bits[2 * m] = c >= 2;
    bits[2 * m + 1] = c == 1 || c == 2;
  }
  return 0;
}

/** AMI, HDB3 and B8ZS: the pulses -1, 0 and +1, decoded by the code's substitutions. */
template <bool (*Rule)(std::span<const std::int8_t>, std::size_t&, std::span<std::uint8_t>)>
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
template <bool (*Rule)(std::span<const std::int8_t>, std::size_t&, std::span<std::uint8_t>),
          std::size_t Lookahead>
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

int InitialClassOf(const Receiver& receiver, const LineCoding& coding) {
  if (HasHalvesOfBits(coding.Code)) {
    // Differential Manchester's line before the first bit: what a one's first half keeps.
    return Classify(receiver.Levels, HalvesOfBits({0.0F, 1.0F}, coding)[1].First);
  }
  std::vector<float> zero = {0.0F, 0.0F};
  float markSum = 0.0F;
  MapLevels(zero, coding, markSum);
  return Classify(receiver.Levels, zero[1]);
}

int PulseBeforeFirstOf(const Receiver& receiver, const LineCoding& coding) {
  if (coding.Code == LineCode::Pseudoternary || coding.Code == LineCode::Cmi) {
    return coding.Rules.FirstMark > 0.0F ? -1 : 1;
  }
  if (receiver.CountSpread == nullptr) return 0;
  const std::optional<TokenMachine> machine = TokenMachineOf(coding);
  return machine->Step(machine->Start, 0).Levels[0] > 0.0F ? -1 : 1;
}

/** In code order. A wrong decision upsets HDB3's decoder for a few intervals at most: a
 *  substitution it makes or breaks reaches three intervals back, and the pulse at which the
 *  decoder is in step again comes within four; B8ZS's reach seven and eight, and it looks four
 *  ahead. The reach holds as much again, so that the bits it may change back are decoded as they
 *  were. */
std::array<Receiver, AllLineCodes.size()> MakeReceivers() {
  std::array<Receiver, AllLineCodes.size()> receivers = {{
      {LineCode::Nrz, DecisionSpan::Interval, Binary, ReadLowAsOne, ExpectedErrorsByLevel},
      {LineCode::Ami, DecisionSpan::Interval, Ternary, ReadPulses<AmiSubstitutes>,
       ExpectedErrorsAmi},
      {LineCode::BipolarPulse, DecisionSpan::FirstHalf, Binary, ReadHighAsOne,
       ExpectedErrorsByLevel},
      {LineCode::Manchester, DecisionSpan::EachHalf, Binary, ReadManchester,
       ExpectedErrorsManchester, nullptr, true},
      {LineCode::Miller, DecisionSpan::EachHalf, Binary, ReadMiller, ExpectedErrorsMiller},
      {LineCode::Nrzi, DecisionSpan::Interval, Binary, ReadChanges, ExpectedErrorsByChange},
      {LineCode::Mlt3, DecisionSpan::Interval, Ternary, ReadChanges, ExpectedErrorsByChange},
      {LineCode::TwoB1Q, DecisionSpan::Symbol, Quaternary, Read2B1Q, ExpectedErrors2B1Q},
      {LineCode::Hdb3, DecisionSpan::Interval, Ternary, ReadPulses<Hdb3Substitutes>,
       ExpectedErrorsBySpread, CountSpread<Hdb3Substitutes, 0>, false, 8},
      {LineCode::B8zs, DecisionSpan::Interval, Ternary, ReadPulses<B8zsSubstitutes>,
       ExpectedErrorsBySpread, CountSpread<B8zsSubstitutes, 4>, false, 16},
      {LineCode::UnipolarNrz, DecisionSpan::Interval, Unipolar, ReadHighAsOne,
       ExpectedErrorsByLevel},
      {LineCode::UnipolarRz, DecisionSpan::FirstHalf, Unipolar, ReadHighAsOne,
       ExpectedErrorsByLevel},
      {LineCode::DifferentialManchester, DecisionSpan::EachHalf, Binary,
       ReadDifferentialManchester, ExpectedErrorsDifferentialManchester},
      {LineCode::Pseudoternary, DecisionSpan::Interval, Ternary, ReadPseudoternary,
       ExpectedErrorsAmi},
      {LineCode::Cmi, DecisionSpan::EachHalf, Binary, ReadCmi, ExpectedErrorsCmi},
  }};
  return receivers;
}

}  // namespace

int HalvesPerDecision(DecisionSpan span) {
  switch (span) {
    case DecisionSpan::Symbol:
      return 4;
    case DecisionSpan::Interval:
      return 2;
    default:
      return 1;
  }
}

Receiver ReceiverOf(const LineCoding& coding) {
  static const std::array<Receiver, AllLineCodes.size()> receivers = MakeReceivers();
  Receiver receiver = receivers.at(static_cast<std::size_t>(LineCodeNumber(coding.Code) - 1));
  receiver.InitialClass = InitialClassOf(receiver, coding);
  receiver.PulseBeforeFirst = PulseBeforeFirstOf(receiver, coding);
  receiver.ZeroUp = coding.Rules.ManchesterZeroUp;
  return receiver;
}

}  // namespace torival
