#include "ExerciseFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Catalogue.h"
#include "FloatText.h"
#include "TypedNumber.h"

namespace torival {

namespace {

using F = ExerciseFields;

constexpr std::array<ExerciseFieldKind, 15> Fields = {{
    {"bits", FieldShape::Digits, &F::Bits, TextOf("exercise.field.bits"),
     TextOf("exercise.input.bits")},
    {"code", FieldShape::Code, &F::Code, TextOf("exercise.field.code"),
     TextOf("exercise.input.code")},
    {"form", FieldShape::Key, &F::Form, std::nullopt, std::nullopt},
    {"halves", FieldShape::Levels, &F::Halves, TextOf("exercise.field.halves"),
     TextOf("exercise.input.halves")},
    {"choices", FieldShape::Codes, &F::Choices, std::nullopt, std::nullopt},
    {"length", FieldShape::Whole, &F::Length, std::nullopt, std::nullopt},
    {"flipped", FieldShape::Whole, &F::Flipped, std::nullopt, std::nullopt},
    {"word", FieldShape::Digits, &F::Word, std::nullopt, std::nullopt},
    {"digits", FieldShape::Digits, &F::Digits, TextOf("exercise.field.digits"),
     TextOf("exercise.input.digits")},
    {"positions", FieldShape::Positions, &F::Positions, TextOf("exercise.field.positions"),
     TextOf("exercise.input.positions"), 1},
    {"position", FieldShape::Whole, &F::Position, TextOf("exercise.field.position"),
     TextOf("exercise.input.position"), 0, 7},
    {"data", FieldShape::Digits, &F::Data, TextOf("exercise.field.data"),
     TextOf("exercise.input.data")},
    {"longestFlat", FieldShape::Number, &F::LongestFlat, TextOf("exercise.field.longestFlat"),
     TextOf("exercise.input.longestFlat")},
    {"transitions", FieldShape::Whole, &F::Transitions, TextOf("exercise.field.transitions"),
     TextOf("exercise.input.transitions")},
    {"dc", FieldShape::Flag, &F::Dc, TextOf("exercise.field.dc"), TextOf("exercise.input.dc")},
}};

/** The field's value in `fields`, of the type its shape holds. */
template <typename T>
std::optional<T>& Slot(const ExerciseFieldKind& field, ExerciseFields& fields) {
  return fields.*std::get<std::optional<T> ExerciseFields::*>(field.Member);
}

template <typename T>
const std::optional<T>& Slot(const ExerciseFieldKind& field, const ExerciseFields& fields) {
  return fields.*std::get<std::optional<T> ExerciseFields::*>(field.Member);
}

std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump();
}

std::string Number(float value) {
  std::array<char, 32> buffer{};
  return std::string(buffer.data(), WriteFloat(buffer.data(), value));
}

std::string Number(double value) {
  return nlohmann::json(value).dump();
}

template <typename T, typename Each>
std::string Joined(const std::vector<T>& items, std::string_view between, Each each) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += between;
    text += each(items[i]);
  }
  return text;
}

/** The words of a typed text, split at blanks, semicolons and bars, and at commas too where no
 *  word may hold a decimal comma (`commas`). */
std::vector<std::string> Words(std::string_view text, bool commas) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';' || c == '|' ||
        (commas && c == ',')) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

/** The typographic minus and dashes a question or a hand writes, as a minus sign. */
std::string WithPlainMinus(std::string_view text) {
  std::string plain;
  for (std::size_t at = 0; at < text.size();) {
    bool dash = false;
    for (const std::string_view minus : {"−", "–", "—"}) {
      if (text.substr(at, minus.size()) == minus) {
        plain += '-';
        at += minus.size();
        dash = true;
        break;
      }
    }
    if (!dash) plain += text[at++];
  }
  return plain;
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
  if (!level || !std::isfinite(*level)) return std::nullopt;
  return static_cast<float>(*level);
}

[[noreturn]] void NotRead(const ExerciseFieldKind& field) {
  throw ExerciseAnswerError(Fill(TextOf("exercise.answer.wrongType"),
                                 {{"field", field.Key}, {"expected", ExpectedOf(field)}}));
}

/** A text folded for comparing names: ASCII letters in lower case, blanks and quotes around it
 *  dropped. */
std::string Folded(std::string_view text) {
  std::string folded;
  for (const char c : text) folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  for (const std::string_view quote : {"«", "»", "“", "”", "\""}) {
    for (std::size_t at = folded.find(quote); at != std::string::npos; at = folded.find(quote)) {
      folded.erase(at, quote.size());
    }
  }
  const std::size_t first = folded.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return folded.substr(first, folded.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<LineCode> TypedCode(std::string_view typed, const ExerciseFields& given) {
  const std::string folded = Folded(typed);
  if (const std::optional<LineCode> keyed = LineCodeOfKey(folded)) return keyed;
  for (const LineCode code : AllLineCodes()) {
    for (const LanguageKind& language : LanguageKinds) {
      const Text name = LineCodeName(code);
      if (folded == Folded(name.In(language.Which))) return code;
    }
  }
  // Its number among the choices, as a sheet lists them.
  const std::optional<double> number = ReadTypedNumber(folded);
  const std::vector<LineCode> choices = given.Choices.value_or(std::vector<LineCode>{});
  if (number && *number >= 1 && *number <= static_cast<double>(choices.size()) &&
      *number == std::floor(*number)) {
    return choices[static_cast<std::size_t>(*number) - 1];
  }
  return std::nullopt;
}

std::optional<bool> TypedFlag(std::string_view typed) {
  const std::string folded = Folded(typed);
  for (const std::string_view yes : {"1", "да", "Да", "ДА", "есть", "Есть", "yes", "y", "true", "+",
                                     "д"}) {
    if (folded == yes) return true;
  }
  for (const std::string_view no : {"0", "нет", "Нет", "НЕТ", "no", "n", "false", "-", "−", "н"}) {
    if (folded == no) return false;
  }
  return std::nullopt;
}

/** A length that differs from the key's, in the field's own words. */
std::string LengthWhy(const ExerciseFieldKind& field, std::size_t wanted, std::size_t given) {
  return Fill(TextOf("exercise.answer.wrongLength"), {{"field", *field.Label},
                                                      {"count", std::to_string(wanted)},
                                                      {"given", std::to_string(given)}});
}

/** Positions of a sequence compared one by one, and those beyond the shorter one. */
template <typename T, typename Same>
FieldComparison InOrder(const ExerciseFieldKind& field, const std::vector<T>& key,
                        const std::vector<T>& given, Same same) {
  FieldComparison found;
  for (std::size_t i = 0; i < std::max(key.size(), given.size()); ++i) {
    if (i >= key.size() || i >= given.size() || !same(key[i], given[i]))
      found.Wrong.push_back(static_cast<int>(i + 1));
  }
  if (key.size() != given.size()) found.Why = LengthWhy(field, key.size(), given.size());
  found.Mistaken = !found.Wrong.empty();
  return found;
}

}  // namespace

std::span<const ExerciseFieldKind> ExerciseFieldKinds() {
  return Fields;
}

const ExerciseFieldKind* ExerciseFieldOf(std::string_view key) {
  for (const ExerciseFieldKind& field : Fields) {
    if (field.Key == key) return &field;
  }
  return nullptr;
}

bool Holds(const ExerciseFieldKind& field, const ExerciseFields& fields) {
  return std::visit([&fields](auto member) { return (fields.*member).has_value(); },
                    field.Member);
}

AnswerInput InputOf(const ExerciseFieldKind& field) {
  switch (field.Shape) {
    case FieldShape::Levels:
      return AnswerInput::Levels;
    case FieldShape::Code:
      return AnswerInput::Choice;
    case FieldShape::Flag:
      return AnswerInput::Flag;
    default:
      return AnswerInput::Text;
  }
}

std::vector<const ExerciseFieldKind*> AskedFields(const ExerciseFields& key) {
  std::vector<const ExerciseFieldKind*> asked;
  // The signal first: it is what the rest of an answer is read from.
  for (const ExerciseFieldKind& field : Fields) {
    if (field.Shape == FieldShape::Levels && Holds(field, key)) asked.push_back(&field);
  }
  for (const ExerciseFieldKind& field : Fields) {
    if (field.Shape != FieldShape::Levels && !!field.Caption && Holds(field, key))
      asked.push_back(&field);
  }
  return asked;
}

std::string ExpectedOf(const ExerciseFieldKind& field) {
  switch (field.Shape) {
    case FieldShape::Digits:
      return std::string(TextOf("exercise.expect.bits"));
    case FieldShape::Levels:
      return std::string(TextOf("exercise.expect.levels"));
    case FieldShape::Code: {
      std::string codes;
      for (const LineCodeDefinition& kind : LineCodeDefinitions()) {
        if (!codes.empty()) codes += ", ";
        codes += kind.Key;
      }
      return Fill(TextOf("exercise.expect.code"), {{"codes", codes}});
    }
    case FieldShape::Positions:
      return std::string(TextOf("exercise.expect.positions"));
    case FieldShape::Whole:
      if (field.High == INT_MAX) return std::string(TextOf("exercise.expect.count"));
      return Fill(TextOf("exercise.expect.range"),
                  {{"low", std::to_string(field.Low)}, {"high", std::to_string(field.High)}});
    case FieldShape::Number:
      return std::string(TextOf("exercise.expect.number"));
    case FieldShape::Flag:
      return std::string(TextOf("exercise.expect.flag"));
    case FieldShape::Key:
    case FieldShape::Codes:
      break;
  }
  return {};
}

std::size_t FieldLength(const ExerciseFieldKind& field, const ExerciseFields& fields) {
  if (!Holds(field, fields)) return 0;
  if (field.Shape == FieldShape::Levels) return Slot<std::vector<float>>(field, fields)->size();
  if (field.Shape == FieldShape::Digits) return Slot<std::string>(field, fields)->size();
  return 0;
}

std::string FieldsJson(const ExerciseFields& fields) {
  std::string text;
  const auto codeKey = [](LineCode code) { return Quoted(DefinitionOf(code).Key); };
  for (const ExerciseFieldKind& field : Fields) {
    if (!Holds(field, fields)) continue;
    std::string value;
    switch (field.Shape) {
      case FieldShape::Digits:
      case FieldShape::Key:
        value = Quoted(*Slot<std::string>(field, fields));
        break;
      case FieldShape::Levels:
        value = "[" +
                Joined(*Slot<std::vector<float>>(field, fields), ",",
                       [](float v) { return Number(v); }) +
                "]";
        break;
      case FieldShape::Code:
        value = codeKey(*Slot<LineCode>(field, fields));
        break;
      case FieldShape::Codes:
        value = "[" + Joined(*Slot<std::vector<LineCode>>(field, fields), ",", codeKey) + "]";
        break;
      case FieldShape::Positions:
        value = "[" +
                Joined(*Slot<std::vector<int>>(field, fields), ",",
                       [](int v) { return std::to_string(v); }) +
                "]";
        break;
      case FieldShape::Whole:
        value = std::to_string(*Slot<int>(field, fields));
        break;
      case FieldShape::Number:
        value = Number(*Slot<double>(field, fields));
        break;
      case FieldShape::Flag:
        value = *Slot<bool>(field, fields) ? "true" : "false";
        break;
    }
    if (!text.empty()) text += ",";
    text += Quoted(field.Key) + ":" + value;
  }
  return "{" + text + "}";
}

std::string FieldText(const ExerciseFieldKind& field, const ExerciseFields& fields) {
  if (!Holds(field, fields)) return {};
  switch (field.Shape) {
    case FieldShape::Digits:
    case FieldShape::Key:
      return *Slot<std::string>(field, fields);
    case FieldShape::Levels:
      return HalfLevelsText(*Slot<std::vector<float>>(field, fields));
    case FieldShape::Code:
      return std::string(LineCodeText(*Slot<LineCode>(field, fields)));
    case FieldShape::Codes:
      return Joined(*Slot<std::vector<LineCode>>(field, fields), "; ",
                    [](LineCode code) { return std::string(LineCodeText(code)); });
    case FieldShape::Positions:
      return Joined(*Slot<std::vector<int>>(field, fields), ", ",
                    [](int v) { return std::to_string(v); });
    case FieldShape::Whole:
      return std::to_string(*Slot<int>(field, fields));
    case FieldShape::Number: {
      // The shortest that reads back the same: 3, 2.5.
      return fmt::format("{}", *Slot<double>(field, fields));
    }
    case FieldShape::Flag:
      return std::string(*Slot<bool>(field, fields) ? TextOf("exercise.yes")
                                                     : TextOf("exercise.no"));
  }
  return {};
}

std::string HalfLevelText(float level) {
  const float third = 1.0F / 3.0F;
  if (level == 0.0F) return "0";
  const std::string sign = level > 0.0F ? "+" : "−";
  if (std::fabs(level) == third) return sign + "1/3";
  return sign + std::to_string(static_cast<int>(std::lround(std::fabs(level))));
}

std::string HalfLevelsText(const std::vector<float>& halves) {
  std::string text;
  for (std::size_t i = 0; i < halves.size(); ++i) {
    if (i > 0) text += i % 2 == 0 ? " | " : " ";
    text += HalfLevelText(halves[i]);
  }
  return text;
}

std::vector<TypedLevel> TypedLevels(std::string_view typed) {
  std::vector<TypedLevel> levels;
  for (std::string& word : Words(typed, false)) {
    const std::optional<float> level = LevelOf(word);
    levels.push_back({std::move(word), level});
  }
  return levels;
}

void ReadTypedField(const ExerciseFieldKind& field, std::string_view typed,
                    const ExerciseFields& given, ExerciseFields& into) {
  const auto whole = [&field](std::string_view text) {
    const std::optional<double> number = ReadTypedNumber(WithPlainMinus(text));
    if (!number || *number != std::floor(*number) || *number < static_cast<double>(field.Low) ||
        *number > static_cast<double>(field.High)) {
      throw ExerciseAnswerError(Fill(TextOf("exercise.input.notNumber"),
                                     {{"text", std::string(text)}, {"expected", ExpectedOf(field)}}));
    }
    return static_cast<int>(*number);
  };
  switch (field.Shape) {
    case FieldShape::Digits: {
      std::string digits;
      for (const std::string& word : Words(typed, true)) digits += word;
      if (digits.find_first_not_of("01") != std::string::npos) NotRead(field);
      Slot<std::string>(field, into) = digits;
      return;
    }
    case FieldShape::Levels: {
      std::vector<float> levels;
      for (const TypedLevel& level : TypedLevels(typed)) {
        if (!level.Level) {
          throw ExerciseAnswerError(
              Fill(TextOf("exercise.input.notLevel"), {{"text", level.Word}}));
        }
        levels.push_back(*level.Level);
      }
      Slot<std::vector<float>>(field, into) = levels;
      return;
    }
    case FieldShape::Code: {
      const std::optional<LineCode> code = TypedCode(typed, given);
      if (!code) NotRead(field);
      Slot<LineCode>(field, into) = code;
      return;
    }
    case FieldShape::Positions: {
      std::vector<int> positions;
      for (const std::string& word : Words(typed, true)) positions.push_back(whole(word));
      Slot<std::vector<int>>(field, into) = positions;
      return;
    }
    case FieldShape::Whole:
      Slot<int>(field, into) = whole(Folded(typed));
      return;
    case FieldShape::Number: {
      const std::optional<double> number = ReadTypedNumber(WithPlainMinus(Folded(typed)));
      if (!number || !std::isfinite(*number)) {
        throw ExerciseAnswerError(Fill(TextOf("exercise.input.notNumber"),
                                       {{"text", std::string(typed)},
                                        {"expected", ExpectedOf(field)}}));
      }
      Slot<double>(field, into) = *number;
      return;
    }
    case FieldShape::Flag: {
      const std::optional<bool> flag = TypedFlag(typed);
      if (!flag) NotRead(field);
      Slot<bool>(field, into) = flag;
      return;
    }
    case FieldShape::Key:
    case FieldShape::Codes:
      break;
  }
  NotRead(field);
}

namespace {

/** Whether a JSON value is a whole number from low to high, however large it was written. */
bool WholeWithin(const nlohmann::json& value, long long low, long long high) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) {
    const unsigned long long number = value.get<unsigned long long>();
    return (low <= 0 || number >= static_cast<unsigned long long>(low)) &&
           number <= static_cast<unsigned long long>(high);
  }
  return value.get<long long>() >= low && value.get<long long>() <= high;
}

/** A field's JSON value into the answer; throws ExerciseAnswerError when it is of another
 *  type. A number out of its field's range is no answer to judge: -5 or 2^63 would otherwise be
 *  read as some other int. */
void ReadJsonField(const ExerciseFieldKind& field, const nlohmann::json& value,
                   ExerciseFields& into) {
  switch (field.Shape) {
    case FieldShape::Digits:
      if (!value.is_string() ||
          value.get<std::string>().find_first_not_of("01") != std::string::npos) {
        NotRead(field);
      }
      Slot<std::string>(field, into) = value.get<std::string>();
      return;
    case FieldShape::Levels: {
      if (!value.is_array()) NotRead(field);
      std::vector<float> levels;
      for (const nlohmann::json& level : value) {
        if (!level.is_number()) NotRead(field);
        levels.push_back(level.get<float>());
      }
      Slot<std::vector<float>>(field, into) = levels;
      return;
    }
    case FieldShape::Code: {
      const std::optional<LineCode> code =
          value.is_string() ? LineCodeOfKey(value.get<std::string>()) : std::nullopt;
      if (!code) NotRead(field);
      Slot<LineCode>(field, into) = code;
      return;
    }
    case FieldShape::Positions: {
      if (!value.is_array()) NotRead(field);
      std::vector<int> positions;
      for (const nlohmann::json& position : value) {
        if (!WholeWithin(position, field.Low, field.High)) NotRead(field);
        positions.push_back(position.get<int>());
      }
      Slot<std::vector<int>>(field, into) = positions;
      return;
    }
    case FieldShape::Whole:
      if (!WholeWithin(value, field.Low, field.High)) NotRead(field);
      Slot<int>(field, into) = value.get<int>();
      return;
    case FieldShape::Number:
      if (!value.is_number()) NotRead(field);
      Slot<double>(field, into) = value.get<double>();
      return;
    case FieldShape::Flag:
      if (!value.is_boolean()) NotRead(field);
      Slot<bool>(field, into) = value.get<bool>();
      return;
    case FieldShape::Key:
      if (!value.is_string()) NotRead(field);
      Slot<std::string>(field, into) = value.get<std::string>();
      return;
    case FieldShape::Codes: {
      if (!value.is_array()) NotRead(field);
      std::vector<LineCode> codes;
      for (const nlohmann::json& code : value) {
        const std::optional<LineCode> known =
            code.is_string() ? LineCodeOfKey(code.get<std::string>()) : std::nullopt;
        if (!known) NotRead(field);
        codes.push_back(*known);
      }
      Slot<std::vector<LineCode>>(field, into) = codes;
      return;
    }
  }
}

nlohmann::json ObjectOf(std::string_view json) {
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& error) {
    // Where it stops reading, in the learner's words: the library's own are English.
    throw ExerciseAnswerError(Fill(
        TextOf("exercise.answer.notJson"),
        {{"reason",
          Fill(TextOf("exercise.answer.stopsAt"), {{"at", std::to_string(error.byte)}})}}));
  }
  if (!object.is_object()) {
    throw ExerciseAnswerError(
        Fill(TextOf("exercise.answer.notJson"), {{"reason", object.type_name()}}));
  }
  return object;
}

}  // namespace

ExerciseFields ReadFieldsJson(std::string_view json) {
  const nlohmann::json object = ObjectOf(json);
  ExerciseFields fields;
  for (const ExerciseFieldKind& field : Fields) {
    if (object.contains(field.Key)) ReadJsonField(field, object[std::string(field.Key)], fields);
  }
  return fields;
}

GivenAnswer ParseExerciseAnswer(std::string_view json) {
  const nlohmann::json answer = ObjectOf(json);
  GivenAnswer given;
  for (const ExerciseFieldKind& field : Fields) {
    if (!field.Caption || !answer.contains(field.Key)) continue;
    try {
      ReadJsonField(field, answer[std::string(field.Key)], given.Fields);
    } catch (const ExerciseAnswerError& error) {
      given.Unread.push_back({field.Key, error.what()});
    }
  }
  return given;
}

FieldComparison CompareField(const ExerciseFieldKind& field, const ExerciseFields& key,
                             const ExerciseFields& answer) {
  FieldComparison found;
  if (!Holds(field, answer)) {
    found.Mistaken = true;
    found.Why = Fill(TextOf("exercise.answer.missing"),
                     {{"field", *field.Label}, {"expected", ExpectedOf(field)}});
    return found;
  }
  switch (field.Shape) {
    case FieldShape::Digits:
    case FieldShape::Key: {
      const std::string& want = *Slot<std::string>(field, key);
      const std::string& got = *Slot<std::string>(field, answer);
      return InOrder(field, std::vector<char>(want.begin(), want.end()),
                     std::vector<char>(got.begin(), got.end()),
                     [](char a, char b) { return a == b; });
    }
    case FieldShape::Levels:
      return InOrder(field, *Slot<std::vector<float>>(field, key),
                     *Slot<std::vector<float>>(field, answer),
                     [](float a, float b) { return std::fabs(a - b) <= LevelTolerance; });
    case FieldShape::Positions: {
      std::vector<int> given = *Slot<std::vector<int>>(field, answer);
      std::sort(given.begin(), given.end());
      std::vector<int> twice;
      for (std::size_t i = 1; i < given.size(); ++i) {
        if (given[i] == given[i - 1] && (twice.empty() || twice.back() != given[i]))
          twice.push_back(given[i]);
      }
      given.erase(std::unique(given.begin(), given.end()), given.end());
      // Named but right, or right but not named.
      const std::vector<int>& want = *Slot<std::vector<int>>(field, key);
      std::set_symmetric_difference(want.begin(), want.end(), given.begin(), given.end(),
                                    std::back_inserter(found.Wrong));
      if (!twice.empty()) {
        found.Why = Fill(TextOf("exercise.answer.twice"),
                         {{"positions", Joined(twice, ", ", [](int v) { return std::to_string(v); })}});
      }
      found.Mistaken = !found.Wrong.empty() || !twice.empty();
      return found;
    }
    case FieldShape::Code:
      found.Mistaken = *Slot<LineCode>(field, key) != *Slot<LineCode>(field, answer);
      return found;
    case FieldShape::Codes:
      found.Mistaken = *Slot<std::vector<LineCode>>(field, key) !=
                       *Slot<std::vector<LineCode>>(field, answer);
      return found;
    case FieldShape::Whole:
      found.Mistaken = *Slot<int>(field, key) != *Slot<int>(field, answer);
      return found;
    case FieldShape::Number:
      found.Mistaken = *Slot<double>(field, key) != *Slot<double>(field, answer);
      return found;
    case FieldShape::Flag:
      found.Mistaken = *Slot<bool>(field, key) != *Slot<bool>(field, answer);
      return found;
  }
  return found;
}

}  // namespace torival
