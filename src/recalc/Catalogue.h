#pragma once

// What the program computes and offers, listed once for every edition: the coded forms of
// sequence 1, the line codes and the criteria a code is judged by, each with its key, its names
// and the rule it applies in words for the learner (from the texts). The window builds its pages
// and lists from here, torival-cli its keys, the page all of it, the tests their loops. The
// length limits and the default pattern are the input rules' own (signal/BitInput.h); how the
// editions draw all this is the application layer's (tool/Design.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "coding/BlockCodes.h"
#include "coding/Decode.h"
#include "signal/LineCode.h"
#include "signal/LineCodeDefinition.h"
#include "signal/SignalProperties.h"
#include "Steps.h"
#include "texts/Texts.h"

namespace torival {

/** Who a rule is stated for: the tool's tooltip, which says what the tool shows too, or a
 *  question, which states the rule alone. */
enum class RuleUse { Tip, Question };

/** One coded form of sequence 1. */
struct CodedFormKind {
  std::string_view Key;  ///< torival-cli's JSON key and CSV row
  std::string_view
      Stem;  ///< the window's names: Stem + "Page", Stem + "Field", "Copy" + Stem + "Marker"
  Text Caption;  ///< its tab page's caption
  int Tab;                   ///< its tab page's position, from 0
  CodedForm (*Encode)(std::string_view bits, bool commas);
  /** Its receiver: the plain form, with whatever errors it came with, back to bits. */
  Decoding (*Decode)(std::string_view received);
  int WordLength;  ///< the digits of one code word: 1 for a scrambler
  /** Where in a word the bits of sequence 1 it carries stand (from 0), one per bit: Hamming's
   *  d1 d2 d3 d4 at 2, 4, 5 and 6; 4B/5B's, which no digit carries alone, at the first four. */
  std::span<const int> DataColumns;
  std::string (*Rule)(RuleUse use);  ///< how it is computed and received
  /** How it is computed, step by step (FormSteps checks them). */
  void (*Steps)(std::string_view bits, StepSink& sink);
};

inline constexpr std::size_t CodedFormCount = 7;

/** The coded forms in the order a recalculation gives them and torival-cli prints them. */
const std::array<CodedFormKind, CodedFormCount>& CodedFormKinds();

/** The place in CodedFormKinds() (and in a recalculation's pages) of the form with a key. */
std::optional<std::size_t> CodedFormIndex(std::string_view key);

/** One criterion a line code is judged by: a row of the properties' table, and a key of
 *  torival-cli's JSON and CSV. */
struct SignalPropertyKind {
  std::string_view Key;
  Text Caption;      ///< the row's name
  Text Unit;         ///< empty for a plain number
  Text Explanation;  ///< what it means, and what a good line code wants of it
  bool Whole;                    ///< a count, written without a fraction
  std::optional<double> (*Value)(const SignalProperties&);
  /** What random bits give under a code in the long run, where the theory says. */
  std::optional<double> (*Expected)(LineCode);
};

/** The criteria in the order the table and the exports give them. */
std::span<const SignalPropertyKind> SignalPropertyKinds();

/** The key of the properties' tab page, where a session names the shown tab. */
inline constexpr std::string_view PropertiesTabKey = "properties";


/** The keys of the codes a sequence is offered, joined by commas: "nrz, ami, …". */
std::string LineCodeKeys(Sequence sequence);

/** One convention a sequence is set to: its name in torival-cli's lists, sessions and links, its
 *  two values (the default first) and the codes whose signal it changes. */
struct ConventionKind {
  std::string_view Key;  ///< "manchester", "start", "firstMark", "hdb3Parity"
  Text Caption;                   ///< the dialog's label
  std::array<std::string_view, 2> Values;      ///< as written in lists: "down" and "up", …
  std::array<Text, 2> ValueTexts;  ///< the dialog's choices
  ConventionUse Use;  ///< the flag of the codes that read it
  /** Whether the conventions hold the second value, and setting it. */
  bool (*Second)(const Conventions&);
  void (*Set)(Conventions&, bool second);
};

/** The conventions, in the dialog's and the lists' order. */
std::span<const ConventionKind> ConventionKinds();

/** Whether a convention changes a code's signal. */
bool AppliesTo(const ConventionKind& kind, LineCode code);

/** The codes whose signal a convention changes, in number order. */
std::vector<LineCode> CodesReading(const ConventionKind& kind);

/** Every convention as a list: "manchester=down,start=+1,firstMark=+1,hdb3Parity=even". */
std::string ConventionsList(const Conventions& rules);

/** Every convention's value by its name, in order: the list's pairs, for JSON to write. */
std::vector<std::pair<std::string_view, std::string_view>> ConventionValues(
    const Conventions& rules);

/**
 * The conventions a list of comma-separated name=value pairs sets, each over the defaults (an
 * empty list is the defaults); throws RunError naming what is wrong: a name or value unknown, a
 * pair without "=", a name given twice.
 */
Conventions ConventionsOfList(std::string_view list);

/** The conventions these name=value pairs set, each over the defaults; throws as
 *  ConventionsOfList does. A session's object gives them apart, so no name or value there can
 *  pass as two. */
Conventions ConventionsOfPairs(
    const std::vector<std::pair<std::string_view, std::string_view>>& pairs);

/** The code's rule for the learner as its conventions make it, with what the tool and the
 *  spectrum add to it ("code.<key>.note"). */
std::string RuleOf(const LineCoding& coding);

/** The rule alone, as a question states it. */
std::string QuestionRuleOf(const LineCoding& coding);

}  // namespace torival
