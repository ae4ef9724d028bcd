#include "LmsRecord.h"

#include "recalc/Exercises.h"
#include "recalc/Keyed.h"

namespace torival {

LmsRecord::LmsRecord(std::string_view learner) {
  for (const ExerciseKind& kind : ExerciseKinds()) {
    // A variant among those drawn at random, from the learner and the kind alone.
    const std::uint64_t number =
        NumberOf(Sha256(std::string("lms") + '\0' + std::string(learner) + '\0' + std::string(kind.Key)));
    Set.push_back({kind.Key, 1 + number % static_cast<std::uint64_t>(DrawnVariants), false, false});
  }
}

const LmsRecord::Assigned& LmsRecord::Next() const {
  for (const Assigned& exercise : Set) {
    if (!exercise.Solved) return exercise;
  }
  return Set.front();
}

void LmsRecord::Checked(std::string_view kind, std::uint64_t variant, bool correct,
                        bool solutionShown) {
  for (Assigned& exercise : Set) {
    if (exercise.Kind != kind || exercise.Variant != variant) continue;
    exercise.Tried = true;
    if (correct && !solutionShown) exercise.Solved = true;
  }
}

int LmsRecord::Score() const {
  int solved = 0;
  for (const Assigned& exercise : Set) solved += exercise.Solved ? 1 : 0;
  return solved;
}

std::string LmsRecord::Status(int mastery) const {
  for (const Assigned& exercise : Set) {
    if (!exercise.Tried) return "incomplete";
  }
  return Score() * 100 >= mastery * Most() ? "passed" : "failed";
}

std::string LmsRecord::KeptData() const {
  // A letter an exercise, in the kinds' order: untried, tried, solved. Its variants follow from
  // the learner's id, so they need no room.
  std::string kept = "torival1:";
  for (const Assigned& exercise : Set) kept += exercise.Solved ? 's' : exercise.Tried ? 't' : '-';
  return kept;
}

bool LmsRecord::Restore(std::string_view kept) {
  const std::string_view prefix = "torival1:";
  if (!kept.starts_with(prefix) || kept.size() != prefix.size() + Set.size()) return false;
  for (std::size_t i = 0; i < Set.size(); ++i) {
    const char mark = kept[prefix.size() + i];
    if (mark != 's' && mark != 't' && mark != '-') return false;
  }
  for (std::size_t i = 0; i < Set.size(); ++i) {
    const char mark = kept[prefix.size() + i];
    Set[i].Tried = mark != '-';
    Set[i].Solved = mark == 's';
  }
  return true;
}

}  // namespace torival
