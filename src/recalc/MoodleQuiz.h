#pragma once

// The exercises as a Moodle question bank: Moodle XML, a category per kind (or per test), a
// question per variant that Moodle grades itself (identify as multiple choice, every other kind
// as a cloze question with a sub-question per answer field), its text, key and feedback the
// tool's own exercise's, and its signals drawn as PNG images embedded in it.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ClassTests.h"
#include "Exercises.h"

namespace torival {

/** A signal a question shows, to be drawn: a level per half bit (none for an empty grid), the
 *  rows at the levels it may take, the bits over its columns. */
struct QuestionSignal {
  std::vector<float> Halves;
  std::vector<float> Rows;
  std::string Bits;
  std::size_t Columns = 0;
};

/** The signals a question shows, and its answer's grid: what it gives drawn, what it asks
 *  drawn on (empty, or with the key's levels when `key`). */
std::vector<QuestionSignal> QuestionSignals(const Exercise& question, bool key);

/** One question of the bank, and the category it goes into. */
struct BankQuestion {
  std::string Category;  ///< below $course$, parts by "/": «Ториваль/Код Хэмминга 7//4»
  std::string Name;
  std::string IdNumber;  ///< names the variant; unique in the bank
  const Exercise* Question = nullptr;
  std::string Link;  ///< the page with this variant, for the feedback; empty for none
};

/** The questions of a sheet's variants: a category per kind, a variant named by its seed, a link
 *  to the page at `page` with the variant (none when `page` is empty). */
std::vector<BankQuestion> SheetBank(std::span<const Exercise> exercises, std::string_view page);

/** The questions of a class's test: a category per learner under the test's, named by the
 *  learner and the question's number; no link, which would give the seed away. */
std::vector<BankQuestion> TestBank(const ClassTest& test);

/** A category's part as Moodle writes it: a slash in a name doubled. */
std::string CategoryPart(std::string_view name);

/** A text inside a cloze sub-question's answer: `}`, `#`, `~`, `/`, `"` and `\` escaped with a
 *  backslash. */
std::string ClozeEscaped(std::string_view text);

/** The cloze sub-questions of an exercise's answer, one per field (a level per half bit), in the
 *  order of the answer area: {1:NUMERICAL:=…:…}, {1:SHORTANSWER:=…}, {1:MULTICHOICE:=…~…}. */
std::vector<std::string> ClozeAnswers(const Exercise& exercise);

/** Draws a signal as a PNG's bytes; none where the edition cannot draw. */
using SignalPainter = std::function<std::string(const QuestionSignal&)>;

/** The bank as Moodle XML (UTF-8): <quiz>, a category question before each category's
 *  questions, then the questions. */
std::string MoodleXml(std::span<const BankQuestion> questions, const SignalPainter& painter);

}  // namespace torival
