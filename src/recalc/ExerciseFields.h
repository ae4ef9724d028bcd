#pragma once

// The fields an exercise gives and asks for, listed once: each field's JSON name, its captions,
// what it holds and so how it is typed, read, written and compared. The JSON of exercises and
// answers, the key's lines, the checks, both editions' answer areas and the marking of a class
// all go through this table.

#include <climits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "signal/LineCode.h"

#include "texts/Texts.h"

namespace torival {

/** What an exercise gives, or what it asks for: a kind sets only the fields it uses. */
struct ExerciseFields {
  std::optional<std::string> Bits;               ///< a sequence of 0 and 1
  std::optional<LineCode> Code;                  ///< a line code
  std::optional<std::string> Form;               ///< a coded form's key
  std::optional<std::vector<float>> Halves;      ///< a level per half bit
  std::optional<std::vector<LineCode>> Choices;  ///< the codes to choose from
  std::optional<int> Length;                     ///< of a coded form, in digits
  std::optional<int> Flipped;                    ///< a received digit's position, from 1
  std::optional<std::string> Word;               ///< a received code word
  std::optional<std::string> Digits;             ///< a coded form's digits
  std::optional<std::vector<int>> Positions;     ///< positions of sequence 1, from 1
  std::optional<int> Position;                   ///< in a word, from 1; 0 for none
  std::optional<std::string> Data;               ///< the bits a word carries
  std::optional<double> LongestFlat;             ///< in bit intervals
  std::optional<int> Transitions;                ///< changes of level
  std::optional<bool> Dc;                        ///< whether the mean level is not zero
};

/** What a field holds, which decides how it is typed, read, written and compared. */
enum class FieldShape {
  Digits,     ///< 0 and 1, compared digit by digit
  Key,        ///< a coded form's key
  Levels,     ///< a level per half bit, compared to the hundredth
  Code,       ///< a line code: its key in JSON; typed by key, by name or by its number
  Codes,      ///< line codes
  Positions,  ///< positions from 1, compared as a set; one named twice is a mistake
  Whole,      ///< a whole number from Low to High
  Number,     ///< a number
  Flag,       ///< yes or no
};

/** How an answer area takes a field. */
enum class AnswerInput {
  Text,    ///< typed: levels, digits, positions or a number
  Choice,  ///< one of the exercise's choices
  Flag,    ///< ticked or not
  Levels,  ///< a level per half bit, drawn on a grid or typed
};

/** Where in ExerciseFields a field is held, by the type its shape holds. */
using FieldMember =
    std::variant<std::optional<std::string> ExerciseFields::*,
                 std::optional<std::vector<float>> ExerciseFields::*,
                 std::optional<LineCode> ExerciseFields::*,
                 std::optional<std::vector<LineCode>> ExerciseFields::*,
                 std::optional<std::vector<int>> ExerciseFields::*,
                 std::optional<int> ExerciseFields::*, std::optional<double> ExerciseFields::*,
                 std::optional<bool> ExerciseFields::*>;

/** One field. */
struct ExerciseFieldKind {
  std::string_view Key;  ///< its JSON name
  FieldShape Shape;
  FieldMember Member;
  /** Its name in a key and a check, and the answer area's caption beside it (its box on a paper
   *  sheet too); none for a field only given. */
  std::optional<Text> Label;
  std::optional<Text> Caption;
  long long Low = 0;
  long long High = INT_MAX;
};

/** Every field, in the order JSON writes them and a key lists them. */
std::span<const ExerciseFieldKind> ExerciseFieldKinds();

/** The field of a JSON name, if any. */
const ExerciseFieldKind* ExerciseFieldOf(std::string_view key);

/** Whether the fields hold this one. */
bool Holds(const ExerciseFieldKind& field, const ExerciseFields& fields);

/** How an answer area takes the field. */
AnswerInput InputOf(const ExerciseFieldKind& field);

/** The fields of an answer the key asks for, in the table's order. */
std::vector<const ExerciseFieldKind*> AskedFields(const ExerciseFields& key);

/** How many positions a sequence's field holds: levels or digits; 0 for any other field. */
std::size_t FieldLength(const ExerciseFieldKind& field, const ExerciseFields& fields);

/** The fields as a JSON object. */
std::string FieldsJson(const ExerciseFields& fields);

/** A field's value as a key and a sheet write it: levels "+1 −1 | 0 0", positions "3, 7",
 *  a code by its name, a flag «есть»/«нет». */
std::string FieldText(const ExerciseFieldKind& field, const ExerciseFields& fields);

/** What a field must hold, in words: «строка из цифр 0 и 1». */
std::string ExpectedOf(const ExerciseFieldKind& field);

/** A half bit's level as the questions write it: "+1", "−1", "0", "+1/3", "−1/3". */
std::string HalfLevelText(float level);

/** Half bits' levels as the questions write them: a bit's halves by a blank, bits by " | ". */
std::string HalfLevelsText(const std::vector<float>& halves);

/** How far an answered level may lie from the key's and still be it (0.33 for 1/3). */
inline constexpr float LevelTolerance = 0.01F;

/** One typed word of levels, and the level it reads as. */
struct TypedLevel {
  std::string Word;
  std::optional<float> Level;  ///< none: not a level ("?" for a half bit left out)
};

/** Typed levels, a word per half bit: +1, −1, 0, 1/3, 0.33 or −0,33, split at blanks and
 *  bars. */
std::vector<TypedLevel> TypedLevels(std::string_view typed);

/** An answer that cannot be read at all, or (on screen) a field typed so that it cannot be
 *  read. Its text says what was expected. */
class ExerciseAnswerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/**
 * A field as a learner types it, on screen or on paper: levels as «+1 −1 0», «1/3», «-0,33» or
 * «−1»; digits with blanks or commas between them; positions as «3, 7» or «3 7»; a code by its
 * key, its name in either language or its number among the choices (from 1); a number with a
 * point or a comma; a flag as «да»/«нет», «есть»/«нет», yes/no, 1/0. Throws ExerciseAnswerError
 * saying what was expected.
 */
void ReadTypedField(const ExerciseFieldKind& field, std::string_view typed,
                    const ExerciseFields& given, ExerciseFields& into);

/** A field of an answer that was given but could not be read, and why: it is marked wrong. */
struct UnreadField {
  std::string_view Field;
  std::string Why;
};

/** An answer as it was handed in: what could be read, and what could not. */
struct GivenAnswer {
  ExerciseFields Fields;
  std::vector<UnreadField> Unread;
};

/** An answer given as a JSON object of the key's shape. A field of the wrong type is kept as
 *  unread, to be marked wrong with its reason; throws ExerciseAnswerError only when the text is
 *  no JSON object. */
GivenAnswer ParseExerciseAnswer(std::string_view json);

/** Every field of a JSON object, given and asked alike (a test file's questions); throws
 *  ExerciseAnswerError for a field of the wrong type. */
ExerciseFields ReadFieldsJson(std::string_view json);

/** What comparing one field found. */
struct FieldComparison {
  std::vector<int> Wrong;  ///< positions, from 1, of a field that has them
  bool Mistaken = false;
  std::string Why;  ///< a shape's own reason: a wrong length, a position named twice
};

/** Compares an answered field with the key's. An answer without the field is mistaken. */
FieldComparison CompareField(const ExerciseFieldKind& field, const ExerciseFields& key,
                             const ExerciseFields& answer);

}  // namespace torival
