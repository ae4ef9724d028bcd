#include "ExerciseView.h"

#include <cmath>

#include "recalc/Catalogue.h"
#include "recalc/TypedNumber.h"
#include "texts/Texts.h"

namespace torival {

namespace {

/** The words of a typed text, split at blanks, semicolons and bars, and at commas too where no
 *  word may hold a decimal comma (`commas`). */
std::vector<std::string> Words(std::string_view text, bool commas = false) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == ';' || c == '|' || (commas && c == ',')) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

/** The typographic minus a question writes, as a minus sign. */
std::string WithPlainMinus(std::string text) {
  constexpr std::string_view Minus = "−";
  std::string plain;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, Minus.size(), Minus) == 0) {
      plain += '-';
      at += Minus.size();
    } else {
      plain += text[at++];
    }
  }
  return plain;
}

[[noreturn]] void NotANumber(std::string_view message, const std::string& text) {
  throw ExerciseAnswerError(Fill(message, {{"text", text}}));
}

std::optional<float> LevelOf(const std::string& word) {
  const std::string text = WithPlainMinus(word);
  // A third as a fraction, as the questions write 2B1Q's levels.
  const std::size_t slash = text.find('/');
  if (slash != std::string::npos) {
    const std::optional<double> numerator = ReadTypedNumber(text.substr(0, slash));
    const std::optional<double> denominator = ReadTypedNumber(text.substr(slash + 1));
    if (!numerator || !denominator || *denominator == 0.0) return std::nullopt;
    return static_cast<float>(*numerator / *denominator);
  }
  const std::optional<double> level = ReadTypedNumber(text);
  if (!level) return std::nullopt;
  return static_cast<float>(*level);
}

std::string Digits(std::string_view text) {
  std::string digits;
  for (const std::string& word : Words(text, true)) digits += word;
  return digits;
}

}  // namespace

std::vector<TypedLevel> TypedLevels(std::string_view typed) {
  std::vector<TypedLevel> levels;
  for (std::string& word : Words(typed)) {
    const std::optional<float> level = LevelOf(word);
    levels.push_back({std::move(word), level});
  }
  return levels;
}

std::vector<AnswerField> AnswerFieldsOf(const Exercise& exercise) {
  const ExerciseFields& key = exercise.Answer;
  std::vector<AnswerField> fields;
  const auto typed = [&fields](std::string_view name, std::string_view label) {
    fields.push_back({name, label, AnswerInput::Text, {}});
  };
  if (key.Halves) {
    fields.push_back({"halves", TextOf("exercise.input.halves"), AnswerInput::Levels, {}});
  }
  if (key.Bits) typed("bits", TextOf("exercise.input.bits"));
  if (key.Code) {
    AnswerField choice{"code", TextOf("exercise.input.code"), AnswerInput::Choice, {}};
    for (const LineCode code : exercise.Given.Choices.value_or(std::vector<LineCode>{})) {
      choice.Choices.emplace_back(LineCodeText(code));
    }
    fields.push_back(choice);
  }
  if (key.Digits) typed("digits", TextOf("exercise.input.digits"));
  if (key.Positions) typed("positions", TextOf("exercise.input.positions"));
  if (key.Position) typed("position", TextOf("exercise.input.position"));
  if (key.Data) typed("data", TextOf("exercise.input.data"));
  if (key.LongestFlat) typed("longestFlat", TextOf("exercise.input.longestFlat"));
  if (key.Transitions) typed("transitions", TextOf("exercise.input.transitions"));
  if (key.Dc) fields.push_back({"dc", TextOf("exercise.input.dc"), AnswerInput::Flag, {}});
  return fields;
}

ExerciseFields ReadAnswer(const Exercise& exercise, std::span<const std::string> typed) {
  const std::vector<AnswerField> fields = AnswerFieldsOf(exercise);
  ExerciseFields answer;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view key = fields[i].Key;
    const std::string text = i < typed.size() ? typed[i] : std::string();
    // An empty field is said by its caption; no positions at all is an answer of its own.
    const bool typedField =
        fields[i].Input == AnswerInput::Text || fields[i].Input == AnswerInput::Levels;
    if (typedField && Words(text, true).empty() && key != "positions") {
      throw ExerciseAnswerError(Fill(TextOf("exercise.input.empty"), {{"label", fields[i].Label}}));
    }
    const auto whole = [&]() {
      const std::optional<double> number = ReadTypedNumber(text);
      if (!number || *number != std::floor(*number) || std::fabs(*number) > 1e9) {
        NotANumber(TextOf("exercise.input.notNumber"), text);
      }
      return static_cast<int>(*number);
    };
    if (key == "halves") {
      std::vector<float> levels;
      for (const TypedLevel& typedLevel : TypedLevels(text)) {
        if (typedLevel.Word == "?") {
          throw ExerciseAnswerError(Fill(TextOf("exercise.input.unset"),
                                         {{"position", std::to_string(levels.size() + 1)}}));
        }
        if (!typedLevel.Level) NotANumber(TextOf("exercise.input.notLevel"), typedLevel.Word);
        levels.push_back(*typedLevel.Level);
      }
      answer.Halves = levels;
    } else if (key == "bits") {
      answer.Bits = Digits(text);
    } else if (key == "digits") {
      answer.Digits = Digits(text);
    } else if (key == "data") {
      answer.Data = Digits(text);
    } else if (key == "code") {
      const std::optional<double> index = ReadTypedNumber(text);
      const std::vector<LineCode>& choices = *exercise.Given.Choices;
      if (index && *index >= 0 && *index < static_cast<double>(choices.size())) {
        answer.Code = choices[static_cast<std::size_t>(*index)];
      }
    } else if (key == "positions") {
      std::vector<int> positions;
      for (const std::string& word : Words(text, true)) {
        const std::optional<double> number = ReadTypedNumber(word);
        if (!number || *number < 1 || *number != std::floor(*number) || *number > 1e9) {
          NotANumber(TextOf("exercise.input.notNumber"), word);
        }
        positions.push_back(static_cast<int>(*number));
      }
      answer.Positions = positions;
    } else if (key == "position") {
      answer.Position = whole();
    } else if (key == "transitions") {
      answer.Transitions = whole();
    } else if (key == "longestFlat") {
      const std::optional<double> number = ReadTypedNumber(text);
      if (!number) NotANumber(TextOf("exercise.input.notNumber"), text);
      answer.LongestFlat = *number;
    } else if (key == "dc") {
      answer.Dc = text == "1";
    }
  }
  // A choice not made and a count not met are said by the field's caption, before the core would
  // name its key.
  const ExerciseFields& key = exercise.Answer;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const AnswerField& field = fields[i];
    const auto count = [&](std::size_t wanted, std::size_t given) {
      if (given == wanted) return;
      throw ExerciseAnswerError(
          Fill(TextOf("exercise.input.count"), {{"label", field.Label},
                                                {"count", std::to_string(wanted)},
                                                {"given", std::to_string(given)}}));
    };
    if (field.Input == AnswerInput::Choice && !answer.Code) {
      throw ExerciseAnswerError(Fill(TextOf("exercise.input.choose"), {{"label", field.Label}}));
    }
    if (field.Key == "halves") count(key.Halves->size(), answer.Halves->size());
    if (field.Key == "bits") count(key.Bits->size(), answer.Bits->size());
    if (field.Key == "digits") count(key.Digits->size(), answer.Digits->size());
    if (field.Key == "data") count(key.Data->size(), answer.Data->size());
  }
  // The digits a field holds are checked as the core reads them: 0 and 1 alone.
  for (const std::optional<std::string>* digits : {&answer.Bits, &answer.Digits, &answer.Data}) {
    if (*digits && digits->value().find_first_not_of("01") != std::string::npos) {
      throw ExerciseAnswerError(
          Fill(TextOf("exercise.answer.wrongType"),
               {{"field", "0/1"}, {"expected", TextOf("exercise.expect.bits")}}));
    }
  }
  return answer;
}

std::string CheckText(const ExerciseCheck& check) {
  if (check.Correct) return std::string(TextOf("exercise.right"));
  std::string fields;
  for (const std::string_view field : check.Fields) {
    if (!fields.empty()) fields += "; ";
    const std::string label =
        std::string(FindText("exercise.field." + std::string(field)).value_or(field));
    // Positions belong to the one field of a kind that has them.
    const bool positional = field == "halves" || field == "bits" || field == "digits" ||
                            field == "data" || field == "positions";
    if (positional && !check.Wrong.empty()) {
      std::string positions;
      for (const int position : check.Wrong) {
        if (!positions.empty()) positions += ", ";
        positions += std::to_string(position);
      }
      fields += Fill(TextOf("exercise.wrongAt"), {{"field", label}, {"positions", positions}});
    } else {
      fields += label;
    }
  }
  return Fill(TextOf("exercise.wrong"), {{"fields", fields}});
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
