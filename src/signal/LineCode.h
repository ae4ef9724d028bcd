#pragma once

// The line codes as the rest of the program sees them: a code by its number, which a combo box
// text names, the conventions it is sent by, the machine that codes its bits, and what the
// machine makes of them: the levels, the half bits and the symbols. What each code is, is its
// definition's (LineCodeDefinition.h).

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "texts/Texts.h"

namespace torival {

/**
 * A line code, by its number: as sequence 1's combo box lists the codes and as torival-cli and
 * the sessions give them; the textbooks' codes after the first ten keep every earlier number as
 * it was. Each code's definition (LineCodeDefinition.h) states its number; the names here are
 * those of the codes the program speaks of by name (its fallbacks, what it compares at first).
 */
struct LineCode {
  int Number = 1;

  static const LineCode Nrz, Ami, BipolarPulse, Manchester, Miller, Nrzi, Mlt3, TwoB1Q, Hdb3, B8zs,
      UnipolarNrz, UnipolarRz, DifferentialManchester, Pseudoternary, Cmi;

  friend constexpr bool operator==(LineCode, LineCode) = default;
  friend constexpr auto operator<=>(LineCode, LineCode) = default;
};

inline constexpr LineCode LineCode::Nrz{1};
inline constexpr LineCode LineCode::Ami{2};
inline constexpr LineCode LineCode::BipolarPulse{3};
inline constexpr LineCode LineCode::Manchester{4};
inline constexpr LineCode LineCode::Miller{5};
inline constexpr LineCode LineCode::Nrzi{6};
inline constexpr LineCode LineCode::Mlt3{7};
inline constexpr LineCode LineCode::TwoB1Q{8};
inline constexpr LineCode LineCode::Hdb3{9};
inline constexpr LineCode LineCode::B8zs{10};
inline constexpr LineCode LineCode::UnipolarNrz{11};
inline constexpr LineCode LineCode::UnipolarRz{12};
inline constexpr LineCode LineCode::DifferentialManchester{13};
inline constexpr LineCode LineCode::Pseudoternary{14};
inline constexpr LineCode LineCode::Cmi{15};

/** Every code, in number order. */
const std::vector<LineCode>& AllLineCodes();

/** The code's number, from 1. */
constexpr int LineCodeNumber(LineCode code) {
  return code.Number;
}

/** The code of a number; throws std::out_of_range for a number no code has. */
LineCode LineCodeAt(int number);

/** How a code's levels fill a bit interval: one level for the whole of it, a pulse in its first
 *  half and zero in the second (the return-to-zero codes), or a level of each half. */
enum class PulseShape { FullWidth, ReturnToZero, Halves };

/** The code's shape (from its definition). */
PulseShape ShapeOf(LineCode code);

/** Whether the signal holds one level for each whole bit interval. */
bool HasFullWidthPulses(LineCode code);

/** Whether the code's levels are its bit values, which HalvesOfBits expands. */
bool HasHalvesOfBits(LineCode code);

/** The number of bit intervals the signal of `bits` bits lasts: 2B1Q completes its last pair. */
std::size_t SignalIntervals(LineCode code, std::size_t bits);

/** Which of the two sequences: Miller is offered for the first one only. */
enum class Sequence { First, Second };

/** Whether a sequence's combo box offers the code. */
bool IsOffered(LineCode code, Sequence sequence);

/** The codes a sequence's combo box offers, in its order. */
std::vector<LineCode> OfferedLineCodes(Sequence sequence);

/** The place of an offered code in the sequence's combo box, from 0. */
int OfferedIndex(LineCode code, Sequence sequence);

/** The sequence of a record's index: 0 the first, 1 the second. */
constexpr Sequence SequenceAt(std::size_t index) {
  return index == 0 ? Sequence::First : Sequence::Second;
}

/**
 * The conventions textbooks differ in, set per sequence. The defaults are this program's own
 * rules, so that a sequence without conventions is coded as it always was.
 */
struct Conventions {
  /** Manchester: a 0 turns up in its middle (−1 then +1), a 1 down; by default the reverse. */
  bool ManchesterZeroUp = false;
  /** The level before the first bit of the codes that read ReadsStart (NRZI, differential
   *  Manchester); the sign of MLT-3's first level other than 0. */
  float Start = 1.0F;
  /** The first mark of the codes of alternating marks (those that read ReadsFirstMark); the
   *  substitution codes take its opposite as the pulse sent before it. AMI's marks in sequence 2
   *  go on from sequence 1's count, so that there the sign is of a mark after an even count. */
  float FirstMark = 1.0F;
  /** HDB3: whether an odd count of marks is taken as sent since the last violation. */
  bool Hdb3OddParity = false;

  friend bool operator==(const Conventions&, const Conventions&) = default;
};

/** The conventions a code reads, as flags of its definition. */
enum ConventionUse : unsigned {
  ReadsManchesterSense = 1U,
  ReadsStart = 2U,
  ReadsFirstMark = 4U,
  ReadsHdb3Parity = 8U,
};

/** A code with the conventions it is sent by: what every function that makes or reads a signal
 *  takes. A bare code is taken with the default conventions. */
struct LineCoding {
  LineCoding() = default;
  LineCoding(LineCode code, Conventions rules = {}) : Code(code), Rules(rules) {}  // NOLINT

  LineCode Code = LineCode::Nrz;
  Conventions Rules;

  friend bool operator==(const LineCoding&, const LineCoding&) = default;
};

/** The combo box text of a code. */
std::string_view LineCodeText(LineCode code);

/** The combo box text of a code, in every language. */
Text LineCodeName(LineCode code);

/** The texts offered in a sequence's combo box, in code order. */
std::vector<std::string_view> LineCodeTexts(Sequence sequence);

/** The names textbooks give a code beside the tool's own: the Russian ones (ЧПИ for AMI, КВП-3
 *  for HDB3, АБК and ОБК for the Manchester codes) and the abbreviations that name one code
 *  alone. */
std::span<const std::string_view> LineCodeOtherNames(LineCode code);

/**
 * The code whose text, in any language the tool speaks, or one of its other names equals the
 * given one exactly (byte for byte, case-sensitive, untrimmed), or nothing when none offered for
 * the sequence matches: a script that names codes in Russian runs the same under an English
 * locale, and a learner may type the name their textbook uses.
 */
std::optional<LineCode> LineCodeOfText(std::string_view text, Sequence sequence);

/** The code taken, silently, for an unknown text: Miller for sequence 1, NRZ for sequence 2. */
LineCode FallbackLineCode(Sequence sequence);

/** What a code box's text runs as: its code (LineCodeOfText), or the fallback. */
LineCode LineCodeOfTyped(std::string_view text, Sequence sequence);

/** Levels of the two halves of one bit. */
struct HalfLevels {
  float First;
  float Second;
};

/**
 * A code's encoder: a machine of a few states, driven by the bits in tokens, a complete prefix
 * code over bit strings, so that independent bits make independent tokens. Each token sends a
 * level per bit (a pulse's height; for the codes of two halves, the first half's) from the state
 * it finds and leaves the next state. The signal, its steps for the learner and, for the codes
 * whose theory says so, their spectrum's theory all come from this one machine.
 */
struct TokenStep {
  std::array<float, 8> Levels{};  ///< one per bit of the token
  int Next = 0;
  std::string_view Rule;  ///< which of the code's rules sent it, by the key its text has
  /** A substitution's pulses: 'B' (balancing) or 'V' (violation) at a bit of the token, else 0. */
  std::array<char, 8> Marks{};
  /** The second halves of the codes of two halves, one per bit. */
  std::array<float, 8> Seconds{};
  /** Bit intervals it sends when more than it read: the bits it lacks are taken as zeros. */
  std::size_t Intervals = 0;
};

/** A part of a machine's state as a small number: the last pulse (+1 or −1), MLT-3's step
 *  through its cycle (0 to 3), whether an odd count of marks went since the last violation. */
struct StateField {
  std::string_view Key;
  int Value;
};

struct TokenMachine {
  std::span<const std::string_view> Tokens;  ///< of '0' and '1', at most 8 bits each
  int States = 1;
  int Start = 0;
  /** The step from a state by a token; `read` holds the values the token matched, for the codes
   *  of one bit a token whose rule reads a digit's value and not only whether it is 0. A token of
   *  several bits is sent by the state alone. */
  TokenStep (*Step)(int state, std::size_t token, const float* read);
  /** What a state holds, field by field, for the learner. */
  std::vector<StateField> (*Fields)(int state);
  /** Whether it replaces runs of zeros by pulses marked B and V. */
  bool Substitutes = false;
  /** The step of a tail of `count` bits that completes no token: by default, zeros for each. */
  TokenStep (*Tail)(int state, const float* read, std::size_t count) = nullptr;
  /** What a walk that ended in a state leaves the same code in the next sequence (MachineOf's
   *  `carried`); none for a code that carries nothing on. */
  int (*Carry)(int state) = nullptr;
};

/** One token of a walk over bits: where it starts (from 1), which token, the state it found and
 *  the step it made. */
struct TokenRead {
  std::size_t At;
  std::size_t Token;
  int State;
  const TokenStep& Step;
};

/** The state a walk ends in and where the tail that completes no token starts (n + 1 for none). */
struct WalkEnd {
  std::size_t Tail;
  int State;
};

/** Which of a machine's tokens starts at a bit: where its longest token still fits, the next
 *  bits read as a number name it at once; nearer the end it is searched for. */
class TokenFinder {
 public:
  explicit TokenFinder(const TokenMachine& machine);
  /** Whether every token is one bit long. */
  bool OneBit() const { return Longest == 1; }
  /** The token at bits[k] (any value but 0 a one), or Tokens.size() where none is complete. */
  std::size_t At(const std::vector<float>& bits, std::size_t k) const {
    if (Longest == 1) return TokenOf[static_cast<std::size_t>(bits[k] != 0.0F)];
    if (!Indexed || k + Longest > bits.size()) return Search(bits, k);
    std::size_t pattern = 0;
    for (std::size_t i = 0; i < Longest; ++i) pattern = pattern << 1U | static_cast<std::size_t>(bits[k + i] != 0.0F);
    return TokenOf[pattern];
  }

 private:
  std::size_t Search(const std::vector<float>& bits, std::size_t k) const;

  const TokenMachine& Machine;
  std::size_t Longest = 0;
  bool Indexed = false;
  std::array<std::uint8_t, 256> TokenOf{};
};

/** The steps a walk makes, each made once: a million bits make a million steps of a handful of
 *  kinds. A step of one bit is that of its state and the digit read; a step of several bits is
 *  its state's and its token's alone. */
class StepCache {
 public:
  const TokenStep& Of(const TokenMachine& machine, int state, std::size_t token, std::size_t length,
                      const float* read) {
    const bool oneBit = length == 1;
    const float value = read[0];
    const bool digit = value >= 0.0F && value < static_cast<float>(Digits) &&
                       static_cast<float>(static_cast<int>(value)) == value;
    const std::size_t key = oneBit ? (digit ? static_cast<std::size_t>(value) : Keys) : Digits + token;
    if (state < 0 || state >= States || key >= Keys) {
      Once = machine.Step(state, token, read);
      return Once;
    }
    const std::size_t at = static_cast<std::size_t>(state) * Keys + key;
    if (!Known[at]) Made[at] = machine.Step(state, token, read);
    Known[at] = true;
    return Made[at];
  }

 private:
  static constexpr int States = 8;
  static constexpr std::size_t Digits = 10;
  static constexpr std::size_t Keys = Digits + 16;
  std::array<TokenStep, States * Keys> Made;
  std::array<bool, States * Keys> Known{};
  TokenStep Once;
};

/** The walk of a machine over bits[1..n] (any value but 0 a one), token by token. */
template <typename Visit>
WalkEnd WalkTokens(const std::vector<float>& bits, const TokenMachine& machine, Visit visit) {
  const TokenFinder finder(machine);
  StepCache steps;
  int state = machine.Start;
  std::size_t k = 1;
  while (k < bits.size()) {
    const std::size_t token = finder.At(bits, k);
    if (token == machine.Tokens.size()) break;
    // Known without a look at the token, so that the next bit's read waits on nothing.
    const std::size_t length = finder.OneBit() ? 1 : machine.Tokens[token].size();
    const TokenStep& step = steps.Of(machine, state, token, length, &bits[k]);
    visit(TokenRead{k, token, state, step});
    k += length;
    state = step.Next;
  }
  return {k, state};
}

/** The step a tail of bits[at..n] makes from a state, by the machine's rule for it. */
TokenStep TailStep(const TokenMachine& machine, const std::vector<float>& bits, std::size_t at,
                   int state);

/**
 * The code's machine, starting in the state its conventions say (MLT-3's first step down, the
 * substitution codes' pulse before the first, HDB3's parity, …) and what the same code left in
 * the sequence before (`carried`, see MapLevels).
 */
TokenMachine MachineOf(const LineCoding& coding, int carried = 0);

/**
 * Rewrites bit values into signal levels in place: elements 1..n of levels (element 0 is not
 * used), by the code's machine. Levels for bits 0 and 1: NRZ +1 and −1; AMI 0 and alternately
 * +1/−1; bipolar pulse −1 and +1; unipolar NRZ and RZ 0 and +1; pseudoternary alternately +1/−1
 * and 0; NRZI, MLT-3, HDB3 and B8ZS one per bit; 2B1Q one per bit of each pair, and an odd count
 * of bits gets a 0 appended (the levels grow by one). The codes of two halves (Manchester,
 * Miller, differential Manchester, CMI) keep the bit values, which the waveform and the spectrum
 * expand into half-bit levels (HalvesOfBits). The conventions negate the levels where they take
 * the code's opposite start or first mark.
 *
 * `carried` is what the sequence before left for the same code, and on return what this one
 * leaves: AMI's marks go on from sequence 1 into sequence 2 (0 for the first sequence).
 */
void MapLevels(std::vector<float>& levels, const LineCoding& coding, int& carried);

/**
 * The half-bit levels of the codes of two halves over levels[1..n] ([0] unused), element 0 of the
 * result unused: Manchester's +1 then −1 for a zero (the reverse where a zero turns up); Miller's
 * a change in the middle of a one and at the start of a zero after a zero, from +1; differential
 * Manchester's a change in the middle of every bit and one more at the start of a zero, from the
 * conventions' start level; CMI's a one alternately +1 and −1 for the whole bit (the first the
 * conventions' first mark), a zero −1 then +1. Empty for another code. A bit counts as a zero
 * only when its value is exactly 0.
 */
std::vector<HalfLevels> HalvesOfBits(const std::vector<float>& levels, const LineCoding& coding);

/** One symbol a line sends: a level held from Start to End, in bit intervals from 0. */
struct LineSymbol {
  double Start;
  double End;
  float Level;
};

/** The symbols of levels[1..n] (mapped by MapLevels) under a code: a whole interval's level, or
 *  each half of it for the codes of two halves and the return-to-zero codes (a pulse and its
 *  zero), or one symbol over the intervals a code's symbol spans (2B1Q's two). */
std::vector<LineSymbol> SymbolsOf(const std::vector<float>& levels, const LineCoding& coding);

}  // namespace torival
