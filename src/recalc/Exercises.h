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

#include "signal/LineCode.h"

#include "texts/Texts.h"

namespace torival {

/** What an exercise gives, or what it asks for: a kind sets only the fields it uses. The fields
 *  are named as torival-cli's JSON names them. */
struct ExerciseFields {
  std::optional<std::string> Bits;               ///< "bits": a sequence of 0 and 1
  std::optional<LineCode> Code;                  ///< "code": a line code (its key in JSON)
  std::optional<std::string> Form;               ///< "form": a coded form's key
  std::optional<std::vector<float>> Halves;      ///< "halves": a level per half bit
  std::optional<std::vector<LineCode>> Choices;  ///< "choices": the codes to choose from
  std::optional<int> Length;                     ///< "length": of a coded form, in digits
  std::optional<int> Flipped;                    ///< "flipped": a received digit's position, from 1
  std::optional<std::string> Word;               ///< "word": a received code word
  std::optional<std::string> Digits;             ///< "digits": a coded form's digits
  std::optional<std::vector<int>> Positions;     ///< "positions": of sequence 1, from 1, ascending
  std::optional<int> Position;                   ///< "position": in a word, from 1; 0 for none
  std::optional<std::string> Data;               ///< "data": the bits a word carries
  std::optional<double> LongestFlat;             ///< "longestFlat": in bit intervals
  std::optional<int> Transitions;                ///< "transitions": changes of level
  std::optional<bool> Dc;                        ///< "dc": whether the mean level is not zero
};

/** How the tool's own views show an exercise's answer: what goes into sequence 1, under which
 *  code, and which coded form's tab page is shown. */
struct ExerciseSolution {
  std::string Bits;
  std::optional<LineCode> Code;  ///< none: sequence 1 keeps its code
  std::string_view Form;         ///< a coded form's key; empty: the tab stays
};

/** One exercise: its question, what it gives and its key. */
struct Exercise {
  std::string_view Kind;  ///< the kind's key
  std::uint64_t Seed = 0;
  std::string Text;  ///< the question, with the conventions that decide its answer
  ExerciseFields Given;
  ExerciseFields Answer;
  ExerciseSolution Solution;
};

/** One kind of exercise, as the chooser lists it. */
struct ExerciseKind {
  std::string_view Key;   ///< torival-cli's --exercise
  Text Name;  ///< the chooser's text
  Exercise (*Make)(std::uint64_t seed, const Conventions& rules);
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
/** The same, AMI carrying on from `markSum` (MapLevels'), as sequence 2 does after sequence 1. */
std::vector<float> SignalHalves(const std::string& bits, const LineCoding& coding, float markSum);

/** How far an answered level may lie from the key's and still be it (0.33 for 1/3). */
inline constexpr float LevelTolerance = 0.01F;

/** A half bit's level as the questions write it: "+1", "−1", "0", "+1/3", "−1/3". */
std::string HalfLevelText(float level);

/** Half bits' levels as the questions write them: a bit's halves by a blank, bits by " | ". */
std::string HalfLevelsText(const std::vector<float>& halves);

/** The exercise of a kind's key (or AnyExerciseKey) and a seed; nothing for an unknown key. A
 *  line code's exercise is set by the conventions given (sequence 1's) and states those that
 *  differ from the defaults. */
std::optional<Exercise> MakeExercise(std::string_view kind, std::uint64_t seed,
                                     const Conventions& rules = {});

/** An answer that cannot be checked: a field missing, of the wrong length or not readable. Its
 *  text says what was expected. */
class ExerciseAnswerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/** What a check found. */
struct ExerciseCheck {
  bool Correct = false;
  /** The positions answered wrong, from 1: half bits, bits, digits or positions of sequence 1
   *  (one wrongly named or left out). */
  std::vector<int> Wrong;
  /** The answer's fields that hold a mistake, by their JSON names. */
  std::vector<std::string_view> Fields;
};

/** Checks an answer of the exercise's shape against its key. Levels are read to the nearest
 *  hundredth (so that ±1/3 may be typed as ±0.33). Throws ExerciseAnswerError. */
ExerciseCheck CheckExercise(const Exercise& exercise, const ExerciseFields& answer);

/** The exercise as torival-cli prints it: {"kind", "seed", "text", "given", "answer"}. */
std::string ExerciseJson(const Exercise& exercise);

/** A check as torival-cli prints it: {"correct", "wrong", "fields"}. */
std::string ExerciseCheckJson(const ExerciseCheck& check);

/** The exercises of a sheet: `count` variants numbered from `first` on, of a kind (or
 *  AnyExerciseKey), or with an empty kind of every kind in turn. */
std::vector<Exercise> SheetExercises(std::string_view kind, std::uint64_t first, int count,
                                     const Conventions& rules = {});

/** A key as a learner reads it: a line per field, its label and its value. */
std::vector<std::string> ExerciseKeyLines(const ExerciseFields& key);

/** A printable sheet of numbered exercises and, after them, their answer key: plain text, or
 *  Markdown when `markdown`. */
std::string ExerciseSheet(std::span<const Exercise> exercises, bool markdown);

/** An answer given as a JSON object of the key's shape; throws ExerciseAnswerError. */
ExerciseFields ParseExerciseAnswer(std::string_view json);

}  // namespace torival
