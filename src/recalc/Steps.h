#pragma once

// «По шагам»: how each coder makes its result, one record per digit, word or bit (or token) it
// reads, with the state it found and left, the rule it applied and what it sent. The records are
// the coders' own steps (the scramblers' digit step, the line codes' machines) or are checked
// against the finished result on every input, so that a step never tells a different story.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coding/Scramble.h"
#include "signal/LineCode.h"

namespace torival {

struct CodedFormKind;

/** A digit a step sums or reads: "I" (the input), "O" (the result so far), or a check's name
 *  ("p1"), at a position from 1, and its value. */
struct StepTerm {
  std::string_view Name;
  int Position;
  int Value;
};

/** A pulse a substitution sent: at a bit position (from 1), 'B' (balancing) or 'V' (violation). */
struct StepPulse {
  int At;
  char Mark;
};

struct CodingStep {
  int Position = 0;        ///< of the first digit or bit it read, from 1
  std::string Read;        ///< the digits or bits it read
  std::string_view Rule;   ///< the rule's key; its words are the text "step." + Rule
  std::vector<StateField> Before;
  std::vector<StateField> After;
  std::string Digits;          ///< a coded form's digits out
  std::vector<float> Levels;   ///< a line code's levels out, two per bit interval
  std::vector<StepTerm> Terms;
  std::vector<StepPulse> Pulses;
};

/** A substitution of HDB3 or B8ZS: the run's first zero (from 1) and the pulses it sent. */
struct Substitution {
  int Bit;
  std::vector<StepPulse> Pulses;
};

/** Where a coder puts its steps. The coder makes every step's state but writes out in full only
 *  the steps the sink wants, a page of the walk; the others it passes with how much they send,
 *  so that a walk over a million bits holds a page of records, not a million. */
class StepSink {
 public:
  /** Every step. */
  StepSink() = default;
  /** The steps [first, first + count) of the walk, from 0. */
  StepSink(std::size_t first, std::size_t count) : First(first), Size(count) {}
  bool Wants() const { return Made >= First && Made - First < Size; }
  void Put(CodingStep step);
  /** A step not wanted, which sent `sent` digits or half levels. */
  void Pass(std::size_t sent);

  std::size_t First = 0;
  std::size_t Size = std::numeric_limits<std::size_t>::max();
  std::size_t Made = 0;        ///< the steps so far, wanted or not
  std::size_t SentBefore = 0;  ///< digits or half levels the steps before the wanted ones sent
  std::vector<CodingStep> Steps;
};

/** The steps of a line code over bits (0 and 1 only), by its conventions: its machine's, the
 *  same that makes the signal, so that their levels, joined, are the signal's (from what the
 *  sequence before left, `carried`, as MapLevels takes it). Throws RunError for any other digit. */
std::vector<CodingStep> LineSteps(std::string_view bits, const LineCoding& coding, int carried = 0);
/** The steps [first, first + count) of them; the sink tells how many there are in all. */
StepSink LineStepPage(std::string_view bits, const LineCoding& coding, int carried,
                      std::size_t first, std::size_t count);

/** The steps of a coded form over bits: their digits, joined, are its plain form; none where the
 *  form has no digits (4B/5B of a length not a multiple of 4). */
std::vector<CodingStep> FormSteps(std::string_view bits, const CodedFormKind& form);
StepSink FormStepPage(std::string_view bits, const CodedFormKind& form, std::size_t first,
                      std::size_t count);

/** The substitutions among a code's steps, in order. */
std::vector<Substitution> SubstitutionsOf(const std::vector<CodingStep>& steps);

/** The rule of a step in words, with what it read, its terms and what it sent, for the view. */
std::string StepText(const CodingStep& step);

/** The state as the view says it: «последний импульс +1, меток с нарушения: нечётно». */
std::string StateText(const std::vector<StateField>& state);

/** The steps as torival-cli's JSON writes them, and the substitutions (an empty array where
 *  there are none). */
std::string StepsJson(const std::vector<CodingStep>& steps);
std::string SubstitutionsJson(const std::vector<Substitution>& substitutions);

// The coded forms' steps, for the catalogue's entries.
namespace steps {
void Scrambled(std::string_view bits, const ScramblerRow& row, StepSink& sink);
void FourBFiveB(std::string_view bits, StepSink& sink);
void Hamming(std::string_view bits, StepSink& sink);
void EightBTenB(std::string_view bits, StepSink& sink);
}  // namespace steps

}  // namespace torival
