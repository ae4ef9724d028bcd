#pragma once

// «Задания» as both editions show them: the answer area an exercise asks for, field by field;
// the typed answer read into the core's shape; what a check says; and the sitting's count.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recalc/Exercises.h"
#include "tool/LevelGrid.h"

namespace torival {

/** One field of an exercise's answer area. */
struct AnswerField {
  std::string_view Key;    ///< the answer's field, by its JSON name
  std::string_view Label;  ///< the caption beside it
  AnswerInput Input = AnswerInput::Text;
  std::vector<std::string> Choices;  ///< for a choice: the texts, in the exercise's order
};

/** The answer area of an exercise, in the order its fields are shown. */
std::vector<AnswerField> AnswerFieldsOf(const Exercise& exercise);

/** The answer from what the area holds, one text per field: typed text as typed (levels as
 *  +1, −1, 0, 1/3 or 0.33; numbers with a point or a comma; blanks between digits ignored), a
 *  choice's index from 0, a flag "1" or "0". Throws ExerciseAnswerError. */
ExerciseFields ReadAnswer(const Exercise& exercise, std::span<const std::string> typed);

/** What a check says: «Верно!», or which fields were wrong and at which positions, and why. */
std::string CheckText(const ExerciseCheck& check);

/** The key as a sheet writes it, a line per field, for «Показать решение». */
std::string SolutionText(const Exercise& exercise);

/** One sitting: the exercises met, and how many of them were solved. */
class ExerciseSitting {
 public:
  /** A new exercise of a kind (or AnyExerciseKey) and variant, set by sequence 1's conventions;
   *  nothing for an unknown kind. */
  const Exercise* Start(std::string_view kind, std::uint64_t variant, const Conventions& rules);
  const Exercise* Current() const { return Has ? &Shown : nullptr; }
  /** Where the current exercise's signal is drawn, if it asks for one. */
  LevelGrid* Grid() { return Drawn ? &*Drawn : nullptr; }
  /** Checks an answer of the current exercise: the first check counts it as tried, a right
   *  answer before its solution was shown as solved; the grid marks the wrong halves. Throws
   *  ExerciseAnswerError. */
  ExerciseCheck Check(std::span<const std::string> typed);
  /** The solution is shown: the exercise can no longer count as solved. */
  void ShowSolution() { SolutionShown = true; }
  /** «Решено: 3 из 5». */
  std::string CountText() const;

 private:
  Exercise Shown;
  std::optional<LevelGrid> Drawn;
  bool Has = false;
  bool Tried = false;
  bool Solved = false;
  bool SolutionShown = false;
  int TriedCount = 0;
  int SolvedCount = 0;
};

}  // namespace torival
