#pragma once

// Exercises the tool sets and checks. Each kind makes its exercise from a seed with the tool's
// own coders, decoders and measures, so that its key is the tool's exact answer; the seed is
// drawn by the portable generator, so that a variant number means the same exercise in every
// edition and on every machine.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ExerciseFields.h"
#include "signal/LineCode.h"

#include "texts/Texts.h"

namespace torival {

/** How the tool's own views show an exercise's answer: what goes into sequence 1, under which
 *  code, and which coded form's tab page is shown. */
struct ExerciseSolution {
  std::string Bits;
  std::optional<LineCode> Code;  ///< none: sequence 1 keeps its code
  std::string_view Form;         ///< a coded form's key; empty: the tab stays
};

/** What an exercise is set by: the conventions its line codes follow, and the codes it may
 *  draw. */
struct ExerciseSetting {
  Conventions Rules;
  std::span<const LineCode> Codes;
};

/** The codes a variant number draws from: the first ten, so that a variant handed out before
 *  the textbooks' codes came still gives its exercise. */
std::span<const LineCode> VariantCodes();

/** One exercise: its question, what it gives and its key. */
struct Exercise {
  std::string_view Kind;  ///< the kind's key
  std::uint64_t Seed = 0;
  std::string Text;  ///< the question, with the rules that decide its answer
  /** The question as paper prints it, where its signal is drawn rather than listed; empty
   *  where it reads as Text. */
  std::string PaperText;
  ExerciseFields Given;
  ExerciseFields Answer;
  ExerciseSolution Solution;
  Conventions Rules;  ///< what its line code follows, for the checks' reasons
};

/** One kind of exercise, as the chooser lists it. */
struct ExerciseKind {
  std::string_view Key;   ///< torival-cli's --exercise
  Text Name;  ///< the chooser's text
  Exercise (*Make)(std::uint64_t seed, const ExerciseSetting& setting);
};

/** Every kind, in the chooser's order. */
std::span<const ExerciseKind> ExerciseKinds();

/** Variant numbers a new exercise is drawn from at random, and the largest a learner may name. */
inline constexpr int DrawnVariants = 9999;
inline constexpr int LargestVariant = 999999;
/** The most variants one sheet holds. */
inline constexpr int LargestSheet = 1000;

/** The chooser's «Любое» and torival-cli's `--exercise any`: the seed picks the kind too. */
inline constexpr std::string_view AnyExerciseKey = "any";

/** The signal of bits under a code as the exercises give and ask for it: a level per half bit,
 *  as the signal chart draws it, the code starting afresh (AMI's count of ones at 0). */
std::vector<float> SignalHalves(const std::string& bits, const LineCoding& coding);
/** The same, the code's machine going on from what a sequence before left it (MapLevels'
 *  `carried`), as sequence 2 does after sequence 1. */
std::vector<float> SignalHalves(const std::string& bits, const LineCoding& coding, int carried);

/** The exercise of a kind's key (or AnyExerciseKey) and a seed, drawn from the variants'
 *  codes; nothing for an unknown key. A line code's exercise is set by the conventions given
 *  (sequence 1's) and states the rule as they make it. */
std::optional<Exercise> MakeExercise(std::string_view kind, std::uint64_t seed,
                                     const Conventions& rules = {});

/** The exercise of a kind (not AnyExerciseKey) and a seed under a setting of its own. */
std::optional<Exercise> MakeExercise(std::string_view kind, std::uint64_t seed,
                                     const ExerciseSetting& setting);

/** What a check found. */
struct ExerciseCheck {
  bool Correct = false;
  /** The positions answered wrong, from 1: half bits, bits, digits or positions of sequence 1
   *  (one wrongly named or left out). */
  std::vector<int> Wrong;
  /** The answer's fields that hold a mistake, by their JSON names. */
  std::vector<std::string_view> Fields;
  /** Why, for the learner: the first mistake and the rule that decides it, the one slip the
   *  rest followed from, the convention under which the answer would be right, the rule of a
   *  wrongly chosen code the signal breaks, or what the answer's shape lacks. Empty when right. */
  std::string Why;
};

/** Checks an answer against its key. Levels are read to the nearest hundredth (so that ±1/3
 *  may be typed as ±0.33); a field missing, unread or of the wrong length is wrong, with its
 *  reason. */
ExerciseCheck CheckExercise(const Exercise& exercise, const GivenAnswer& answer);
ExerciseCheck CheckExercise(const Exercise& exercise, const ExerciseFields& answer);

/** The exercise as torival-cli prints it: {"kind", "seed", "text", "given", "answer"}. */
std::string ExerciseJson(const Exercise& exercise);

/** A check as torival-cli prints it: {"correct", "wrong", "fields", "why"}. */
std::string ExerciseCheckJson(const ExerciseCheck& check);

/** The exercises of a sheet: `count` variants from the seed `first` on, of a kind, or with an
 *  empty kind or AnyExerciseKey of every kind in turn. A seed whose exercise repeats one already
 *  on the sheet is passed over while the kind has others. */
std::vector<Exercise> SheetExercises(std::string_view kind, std::uint64_t first, int count,
                                     const Conventions& rules = {});

/** A key as a learner reads it: a line per field, its label and its value. */
std::vector<std::string> ExerciseKeyLines(const ExerciseFields& key);

/** The name of a kind by its key; the key itself for an unknown one. */
std::string_view ExerciseKindName(std::string_view key);

/** A printable sheet of numbered exercises and, after them, their answer key: plain text, or
 *  Markdown when `markdown`. */
std::string ExerciseSheet(std::span<const Exercise> exercises, bool markdown);

/** A text as a paragraph of a sheet: as it is, or for Markdown (`markdown`), which keeps a line
 *  break within a paragraph only with two spaces before it. */
std::string Paragraph(const std::string& text, bool markdown);

/** One variant of a sheet, as the sheet prints it: its number, variant and kind, its question. */
std::string SheetVariant(std::size_t number, const Exercise& exercise, bool markdown);

/** A sheet's key: each variant's answers under its number. */
std::string SheetKey(std::span<const Exercise> exercises, bool markdown);

}  // namespace torival
