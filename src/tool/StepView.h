#pragma once

// «По шагам» as both editions show it: what can be walked through (each coded form of sequence 1
// and each sequence's line code), the walk's place and moves, and what the view says and lights
// at each step; and the B and V over the substitution codes' pulses on the signal chart.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recalc/Steps.h"

namespace torival {

/** One thing «По шагам» walks through. */
struct StepSubject {
  std::string Key;   ///< a coded form's key, or "line1" / "line2"
  std::string Name;  ///< as the view's list shows it
};

/** One sequence as the last run left it: its bits, its code with its conventions, and what the
 *  sequence before left its code's machine (sequence 2's from sequence 1). */
struct StepLine {
  std::string Bits;
  LineCoding Coding;
  int Carried = 0;
};

/** What a walk is over: both sequences, in order. */
struct StepSource {
  std::array<StepLine, 2> Sequences;
};

/** The subjects in the view's list: the coded forms in tab order, then both line codes. */
std::vector<StepSubject> StepSubjects(const StepSource& source);

enum class StepMove { Next, Back, First, Whole };

/** The move a key's DOM name makes (→ ← Home End), as both editions name keys. */
std::optional<StepMove> StepMoveOfKey(std::string_view key);

/** A span of the signal chart lit by a step: bit intervals [From, To) of a sequence (0 or 1). */
struct LitSpan {
  std::size_t Sequence;
  double From;
  double To;
};

/** Characters [First, First + Length) of a text. */
struct TextSpan {
  std::size_t First;
  std::size_t Length;
};

/** A coded form's digits around the lit ones, as the view shows them. */
struct LitDigits {
  std::string Before;
  std::string Lit;
  std::string After;
};

/** A cell of a scrambler's shift register at a step: the result digit k − Delay (none before the
 *  first), and whether the step sums it. */
struct RegisterCell {
  int Delay;
  int Position;  ///< of the result digit it holds, from 1; 0 for none yet
  char Digit;    ///< '0' or '1'; ' ' for none
  bool Tapped;
};

class StepWalk {
 public:
  /** A walk over a subject, at its first step. Throws RunError where it has no steps to give
   *  (a line code over other digits than 0 and 1). */
  void Start(std::string_view key, const StepSource& source);
  bool Started() const { return !Key.empty(); }
  void Move(StepMove move);
  std::size_t Count() const { return Total; }
  /** The step shown, from 0; none while the whole result shows. */
  std::optional<std::size_t> At() const { return Shown; }
  /** Whether Next still has a step to go to (play stops at the end). */
  bool HasNext() const;

  /** «Шаг 3 из 12» or «Весь результат: 12 шагов». */
  std::string CaptionText() const;
  /** The rule in words at the step; how the whole is made while the whole shows. */
  std::string RuleText() const;
  /** «До: … После: …», empty for a coder without state. */
  std::string StateText() const;
  /** The digits read and sent at the step, lit among their neighbours: the coded form's around
   *  its output, the sequence's bits for a line code. */
  LitDigits Digits(std::size_t around) const;
  /** What the signal chart lights: the bits the step read, of the sequence they belong to. */
  std::optional<LitSpan> Lit() const;
  /** The coded form walked, by its key; empty for a line code. */
  std::string_view FormKey() const { return Line ? std::string_view() : std::string_view(Key); }
  /** Where the step's digits stand in the form as its page shows it (`shown`, with commas or a
   *  word's parentheses between the digits); none for a line code or the whole. */
  std::optional<TextSpan> LitInShown(std::string_view shown) const;
  /** A scrambler's register as the step finds it, delay 1 first, as long as its longest tap;
   *  empty for another coder or the whole. */
  std::vector<RegisterCell> Register() const;

 private:
  /** Makes the page of StepPageSize steps that holds step `at` where it is not the one held. */
  void Hold(std::size_t at);
  const CodingStep& ShownStep() const { return Page[*Shown - PageFirst]; }

  std::string Key;
  std::string Bits;  ///< the sequence walked
  LineCoding Coding;
  int Carried = 0;
  const CodedFormKind* Form = nullptr;  ///< the coded form walked; none for a line code
  std::size_t Total = 0;
  std::string Whole;      ///< the digits the walk lights in: the form's, or the sequence's bits
  std::string WholeRule;  ///< how the whole is made
  std::size_t Sequence = 0;
  bool Line = false;
  int LongestTap = 0;  ///< a scrambler's, from its steps' sums; 0 for another coder
  std::optional<std::size_t> Shown;
  std::vector<CodingStep> Page;  ///< the steps [PageFirst, PageFirst + Page.size())
  std::size_t PageFirst = 0;
  /** Where each step of the page starts in the plain form: a form's, empty for a line code. */
  std::vector<std::size_t> Starts;
};

/** A B or V over a substitution's pulse: the pulse's middle in bit intervals and its level. */
struct SubstitutionMark {
  double T;
  float Level;
  char Mark;
};

/** The marks of a sequence's signal; none for a code that substitutes nothing. */
std::vector<SubstitutionMark> SubstitutionMarks(std::string_view bits, const LineCoding& coding);

/** The marks a chart shows over [lower, upper] bit intervals: every one there, or none where
 *  more than MostMarksShown would crowd it into a smear. */
std::span<const SubstitutionMark> MarksInView(std::span<const SubstitutionMark> marks,
                                              double lower, double upper);

}  // namespace torival
