#include "ExerciseView.h"

#include <cmath>

#include "recalc/Catalogue.h"
#include "recalc/TypedNumber.h"
#include "texts/Texts.h"

namespace torival {

std::vector<AnswerField> AnswerFieldsOf(const Exercise& exercise) {
  std::vector<AnswerField> fields;
  for (const ExerciseFieldKind* kind : AskedFields(exercise.Answer)) {
    AnswerField field{kind->Key, *kind->Caption, InputOf(*kind), {}};
    if (field.Input == AnswerInput::Choice) {
      for (const LineCode code : exercise.Given.Choices.value_or(std::vector<LineCode>{})) {
        field.Choices.emplace_back(LineCodeText(code));
      }
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

ExerciseFields ReadAnswer(const Exercise& exercise, std::span<const std::string> typed) {
  const std::vector<const ExerciseFieldKind*> kinds = AskedFields(exercise.Answer);
  ExerciseFields answer;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const ExerciseFieldKind& kind = *kinds[i];
    const std::string_view label = *kind.Caption;
    const std::string text = i < typed.size() ? typed[i] : std::string();
    const AnswerInput input = InputOf(kind);
    if (input == AnswerInput::Choice) {
      // The area gives a choice by its place, from 0.
      const std::optional<double> index = ReadTypedNumber(text);
      const std::vector<LineCode>& choices = *exercise.Given.Choices;
      if (!index || *index < 0 || *index >= static_cast<double>(choices.size())) {
        throw ExerciseAnswerError(Fill(TextOf("exercise.input.choose"), {{"label", label}}));
      }
      answer.Code = choices[static_cast<std::size_t>(*index)];
      continue;
    }
    if (input == AnswerInput::Flag) {
      answer.Dc = text == "1";
      continue;
    }
    // An empty field is said by its caption; no positions at all is an answer of its own.
    if (text.find_first_not_of(" \t\n,;|") == std::string::npos &&
        kind.Shape != FieldShape::Positions) {
      throw ExerciseAnswerError(Fill(TextOf("exercise.input.empty"), {{"label", label}}));
    }
    if (input == AnswerInput::Levels) {
      const std::vector<TypedLevel> levels = TypedLevels(text);
      for (std::size_t at = 0; at < levels.size(); ++at) {
        if (levels[at].Word == "?") {
          throw ExerciseAnswerError(
              Fill(TextOf("exercise.input.unset"), {{"position", std::to_string(at + 1)}}));
        }
      }
    }
    ReadTypedField(kind, text, exercise.Given, answer);
    // A count not met is said by the field's caption before it is checked: on screen the
    // learner may still mend it.
    const std::size_t want = FieldLength(kind, exercise.Answer);
    const std::size_t given = FieldLength(kind, answer);
    if (want != given) {
      throw ExerciseAnswerError(Fill(TextOf("exercise.input.count"),
                                     {{"label", label},
                                      {"count", std::to_string(want)},
                                      {"given", std::to_string(given)}}));
    }
  }
  return answer;
}

std::string CheckText(const ExerciseCheck& check) {
  if (check.Correct) return std::string(TextOf("exercise.right"));
  std::string fields;
  for (const std::string_view key : check.Fields) {
    if (!fields.empty()) fields += "; ";
    const ExerciseFieldKind& field = *ExerciseFieldOf(key);
    // Positions belong to the one field of a kind that has them.
    const bool positional = field.Shape == FieldShape::Levels ||
                            field.Shape == FieldShape::Digits ||
                            field.Shape == FieldShape::Positions;
    if (positional && !check.Wrong.empty()) {
      std::string positions;
      for (const int position : check.Wrong) {
        if (!positions.empty()) positions += ", ";
        positions += std::to_string(position);
      }
      fields += Fill(TextOf("exercise.wrongAt"),
                     {{"field", *field.Label}, {"positions", positions}});
    } else {
      fields += *field.Label;
    }
  }
  std::string text = Fill(TextOf("exercise.wrong"), {{"fields", fields}});
  if (!check.Why.empty()) text += "\n" + check.Why;
  return text;
}

std::string SolutionText(const Exercise& exercise) {
  std::string text;
  for (const std::string& line : ExerciseKeyLines(exercise.Answer)) {
    if (!text.empty()) text += "\n";
    text += line;
  }
  return text;
}

const Exercise* ExerciseSitting::Start(std::string_view kind, std::uint64_t variant,
                                       const Conventions& rules) {
  std::optional<Exercise> made = MakeExercise(kind, variant, rules);
  if (!made) return nullptr;
  Shown = std::move(*made);
  Drawn = LevelGridFor(Shown);
  Has = true;
  Tried = false;
  Solved = false;
  SolutionShown = false;
  return &Shown;
}

ExerciseCheck ExerciseSitting::Check(std::span<const std::string> typed) {
  const ExerciseCheck check = CheckExercise(Shown, ReadAnswer(Shown, typed));
  if (Drawn) Drawn->MarkWrong(check.Wrong);
  if (!Tried) {
    Tried = true;
    ++TriedCount;
  }
  if (check.Correct && !Solved && !SolutionShown) {
    Solved = true;
    ++SolvedCount;
  }
  return check;
}

std::string ExerciseSitting::CountText() const {
  return Fill(TextOf("exercise.count"),
              {{"solved", std::to_string(SolvedCount)}, {"tried", std::to_string(TriedCount)}});
}

}  // namespace torival
