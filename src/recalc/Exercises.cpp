#include "Exercises.h"

#include <climits>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Catalogue.h"
#include "FloatText.h"
#include "Reception.h"
#include "signal/BitInput.h"
#include "signal/PortableRandom.h"
#include "signal/SignalProperties.h"
#include "signal/SignalTrace.h"
#include "texts/Texts.h"

namespace torival {

namespace {

/** The numbers an exercise is made of, drawn from its seed alone. */
class Draw {
 public:
  /** Each kind draws from its own stream, so that one variant number gives unrelated bits in
   *  different kinds. */
  Draw(std::uint64_t seed, std::string_view kind) : State(seed) {
    for (const char c : kind) State = (State ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  }
  /** A whole number in [low, high]. */
  int Between(int low, int high) {
    return low + static_cast<int>(NextRandom(State) % static_cast<std::uint64_t>(high - low + 1));
  }
  std::string Bits(int count) {
    std::string bits;
    for (int i = 0; i < count; ++i) bits += static_cast<char>('0' + Between(0, 1));
    return bits;
  }
  template <typename T>
  const T& Of(std::span<const T> items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::uint64_t State;
};

/** Bits for a line code: 12 to 16 of them, and for HDB3 and B8ZS a run of zeros their
 *  substitution takes, somewhere in them, so that the rule is met. */
std::string BitsFor(LineCode code, Draw& draw) {
  std::string bits = draw.Bits(draw.Between(12, 16));
  const int run = code == LineCode::Hdb3 ? draw.Between(4, 5) : code == LineCode::B8zs ? 8 : 0;
  if (run > 0) {
    const int at = draw.Between(0, static_cast<int>(bits.size()) - run);
    bits.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(run),
                 static_cast<std::size_t>(run), '0');
  }
  return bits;
}

/** A level as a question writes it: +1, 0, −1, and 2B1Q's ±1/3. */


std::string CodeName(LineCode code) {
  return std::string(LineCodeText(code));
}

const CodedFormKind& FormOf(std::string_view key) {
  return CodedFormKinds()[*CodedFormIndex(key)];
}

/** A question and, on lines of their own, the rules that decide its answer. */
std::string Question(std::string question, std::string_view rules) {
  question += "\n";
  question += rules;
  return question;
}

/** Bits for sequence 1 that begin with `bits` and are long enough for the field to take them:
 *  a shorter sequence would give way to the default pattern. */
std::string SequenceOf(const std::string& bits) {
  std::string sequence = bits;
  while (sequence.size() < MinLength1) sequence += bits;
  return sequence;
}

/** The codes exercises are drawn from: the first ten, so that a variant number handed out before
 *  the textbooks' codes came still gives its exercise. */
constexpr std::span<const LineCode> ExerciseCodes(AllLineCodes.data(), 10);

constexpr std::array<std::string_view, 4> Scramblers = {"scramble135", "scramble13579",
                                                        "scramble246", "scramble2468"};

Exercise Encode(std::uint64_t seed, const Conventions& rules) {
  Draw draw(seed, "encode");
  const LineCode code = draw.Of<LineCode>(ExerciseCodes);
  const LineCoding coding{code, rules};
  Exercise exercise{"encode", seed, {}, {}, {}, {}};
  exercise.Given.Bits = BitsFor(code, draw);
  exercise.Given.Code = code;
  exercise.Answer.Halves = SignalHalves(*exercise.Given.Bits, coding);
  exercise.Solution = {*exercise.Given.Bits, code, {}};
  exercise.Text = Question(Fill(TextOf("exercise.encode.text"),
                                {{"bits", *exercise.Given.Bits},
                                 {"code", CodeName(code)},
                                 {"count", std::to_string(exercise.Answer.Halves->size())}}),
                           RuleOf(coding));
  return exercise;
}

Exercise Decode(std::uint64_t seed, const Conventions& rules) {
  Draw draw(seed, "decode");
  const LineCode code = draw.Of<LineCode>(ExerciseCodes);
  const LineCoding coding{code, rules};
  Exercise exercise{"decode", seed, {}, {}, {}, {}};
  exercise.Answer.Bits = BitsFor(code, draw);
  exercise.Given.Halves = SignalHalves(*exercise.Answer.Bits, coding);
  exercise.Given.Code = code;
  exercise.Solution = {*exercise.Answer.Bits, code, {}};
  exercise.Text =
      Question(Fill(TextOf("exercise.decode.text"),
                    {{"code", CodeName(code)}, {"halves", HalfLevelsText(*exercise.Given.Halves)}}),
               RuleOf(coding));
  return exercise;
}

Exercise Identify(std::uint64_t seed, const Conventions& rules) {
  Draw draw(seed, "identify");
  const LineCode code = draw.Of<LineCode>(ExerciseCodes);
  const LineCoding coding{code, rules};
  Exercise exercise{"identify", seed, {}, {}, {}, {}};
  const std::string bits = BitsFor(code, draw);
  const std::vector<float> halves = SignalHalves(bits, coding);
  // Three others that give another signal for these bits, drawn from those that do.
  std::vector<LineCode> others;
  for (const LineCode other : ExerciseCodes) {
    if (other != code && SignalHalves(bits, {other, rules}) != halves) others.push_back(other);
  }
  std::vector<LineCode> choices = {code};
  while (choices.size() < 4 && !others.empty()) {
    const auto at = static_cast<std::size_t>(draw.Between(0, static_cast<int>(others.size()) - 1));
    choices.push_back(others[at]);
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The answer in a place of its own.
  std::swap(
      choices[0],
      choices[static_cast<std::size_t>(draw.Between(0, static_cast<int>(choices.size()) - 1))]);
  std::string choiceRules;
  for (const LineCode choice : choices) {
    if (!choiceRules.empty()) choiceRules += "\n";
    choiceRules += Fill(TextOf("exercise.identify.choice"),
                        {{"code", CodeName(choice)}, {"rule", RuleOf({choice, rules})}});
  }
  exercise.Given.Bits = bits;
  exercise.Given.Halves = halves;
  exercise.Given.Choices = choices;
  exercise.Answer.Code = code;
  exercise.Solution = {bits, code, {}};
  exercise.Text = Question(
      Fill(TextOf("exercise.identify.text"), {{"bits", bits}, {"halves", HalfLevelsText(halves)}}),
      choiceRules);
  return exercise;
}

Exercise Scramble(std::uint64_t seed, const Conventions& /*rules*/) {
  Draw draw(seed, "scramble");
  const CodedFormKind& form = FormOf(draw.Of<std::string_view>(Scramblers));
  Exercise exercise{"scramble", seed, {}, {}, {}, {}};
  exercise.Given.Bits = draw.Bits(draw.Between(12, 20));
  exercise.Given.Form = std::string(form.Key);
  exercise.Answer.Digits = form.Encode(*exercise.Given.Bits, false).Plain;
  exercise.Solution = {*exercise.Given.Bits, std::nullopt, form.Key};
  exercise.Text = Question(Fill(TextOf("exercise.scramble.text"),
                                {{"form", form.Caption}, {"bits", *exercise.Given.Bits}}),
                           form.Rule());
  return exercise;
}

Exercise Multiply(std::uint64_t seed, const Conventions& /*rules*/) {
  Draw draw(seed, "multiply");
  const CodedFormKind& form = FormOf(draw.Of<std::string_view>(Scramblers));
  Exercise exercise{"multiply", seed, {}, {}, {}, {}};
  const int length = draw.Between(12, 20);
  const int flipped = draw.Between(1, length);
  // The errors follow from the positions alone; the receiver is asked with bits of the seed.
  const std::string sent = draw.Bits(length);
  const std::array<int, 1> flips = {flipped};
  const Reception reception = Receive(form, sent, form.Encode(sent, false).Plain, flips);
  exercise.Given.Form = std::string(form.Key);
  exercise.Given.Length = length;
  exercise.Given.Flipped = flipped;
  exercise.Answer.Positions = reception.Errors;
  exercise.Solution = {sent, std::nullopt, form.Key};
  exercise.Text =
      Question(Fill(TextOf("exercise.multiply.text"), {{"length", std::to_string(length)},
                                                       {"form", form.Caption},
                                                       {"flipped", std::to_string(flipped)}}),
               form.Rule());
  return exercise;
}

Exercise Block4B5B(std::uint64_t seed, const Conventions& /*rules*/) {
  Draw draw(seed, "block4b5b");
  const CodedFormKind& form = FormOf("coded4b5b");
  Exercise exercise{"block4b5b", seed, {}, {}, {}, {}};
  exercise.Given.Bits = draw.Bits(4 * draw.Between(2, 4));
  exercise.Answer.Digits = form.Encode(*exercise.Given.Bits, false).Plain;
  exercise.Solution = {SequenceOf(*exercise.Given.Bits), std::nullopt, form.Key};
  exercise.Text = Question(
      Fill(TextOf("exercise.block4b5b.text"), {{"bits", *exercise.Given.Bits}}), form.Rule());
  return exercise;
}

Exercise Hamming(std::uint64_t seed, const Conventions& /*rules*/) {
  Draw draw(seed, "hamming");
  const CodedFormKind& form = FormOf("codedHamming");
  Exercise exercise{"hamming", seed, {}, {}, {}, {}};
  std::string word = form.Encode(draw.Bits(4), false).Plain;
  // One word in eight comes as it was sent.
  const int wrong = draw.Between(0, 7);
  if (wrong > 0)
    word[static_cast<std::size_t>(wrong - 1)] =
        FlippedDigit(word[static_cast<std::size_t>(wrong - 1)]);
  const Decoding decoded = form.Decode(word);
  exercise.Given.Word = word;
  exercise.Answer.Position = decoded.Corrected.empty() ? 0 : decoded.Corrected.front();
  exercise.Answer.Data = decoded.Bits;
  exercise.Solution = {SequenceOf(decoded.Bits), std::nullopt, form.Key};
  exercise.Text = Question(Fill(TextOf("exercise.hamming.text"), {{"word", word}}), form.Rule());
  return exercise;
}

Exercise Property(std::uint64_t seed, const Conventions& rules) {
  Draw draw(seed, "property");
  const LineCode code = draw.Of<LineCode>(ExerciseCodes);
  const LineCoding coding{code, rules};
  Exercise exercise{"property", seed, {}, {}, {}, {}};
  const std::string bits = BitsFor(code, draw);
  std::vector<float> levels = LoadBits(bits);
  float marks = 0.0F;
  MapLevels(levels, coding, marks);
  const LevelMeasures measures = MeasureLevels(SignalTrace(levels, coding), bits.size());
  exercise.Given.Bits = bits;
  exercise.Given.Code = code;
  exercise.Answer.LongestFlat = measures.Properties.LongestFlat;
  exercise.Answer.Transitions = static_cast<int>(measures.Transitions);
  exercise.Answer.Dc = measures.Properties.Dc != 0.0;
  exercise.Solution = {bits, code, {}};
  exercise.Text =
      Question(Fill(TextOf("exercise.property.text"), {{"bits", bits}, {"code", CodeName(code)}}),
               RuleOf(coding));
  return exercise;
}

constexpr std::array<ExerciseKind, 8> Kinds = {{
    {"encode", TextOf("exercise.encode"), Encode},
    {"decode", TextOf("exercise.decode"), Decode},
    {"identify", TextOf("exercise.identify"), Identify},
    {"scramble", TextOf("exercise.scramble"), Scramble},
    {"multiply", TextOf("exercise.multiply"), Multiply},
    {"block4b5b", TextOf("exercise.block4b5b"), Block4B5B},
    {"hamming", TextOf("exercise.hamming"), Hamming},
    {"property", TextOf("exercise.property"), Property},
}};

// ---- Checking

std::string Expected(std::string_view key) {
  if (key == "exercise.expect.code") {
    std::string codes;
    for (const LineCodeKind& kind : LineCodeKinds()) {
      if (!codes.empty()) codes += ", ";
      codes += kind.Key;
    }
    return Fill(TextOf("exercise.expect.code"), {{"codes", codes}});
  }
  return std::string(FindText(key).value_or(""));
}

[[noreturn]] void Missing(std::string_view field, std::string_view expected) {
  throw ExerciseAnswerError(Fill(TextOf("exercise.answer.missing"),
                                 {{"field", field}, {"expected", Expected(expected)}}));
}

void SameLength(std::string_view field, std::size_t count, std::size_t given) {
  if (count == given) return;
  throw ExerciseAnswerError(
      Fill(TextOf("exercise.answer.wrongLength"),
           {{"field", field}, {"count", std::to_string(count)}, {"given", std::to_string(given)}}));
}

/** The answer's field, which a check of the key's field needs. */
template <typename T>
const T& Needed(const std::optional<T>& field, std::string_view name, std::string_view expected) {
  if (!field) Missing(name, expected);
  return *field;
}

void CompareDigits(const std::string& key, const std::optional<std::string>& given,
                   std::string_view name, ExerciseCheck& check) {
  const std::string& answer = Needed(given, name, "exercise.expect.bits");
  SameLength(name, key.size(), answer.size());
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (answer[i] != key[i]) check.Wrong.push_back(static_cast<int>(i + 1));
  }
  if (!check.Wrong.empty()) check.Fields.push_back(name);
}

}  // namespace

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

std::vector<float> SignalHalves(const std::string& bits, const LineCoding& coding) {
  return SignalHalves(bits, coding, 0.0F);
}

std::vector<float> SignalHalves(const std::string& bits, const LineCoding& coding, float markSum) {
  std::vector<float> levels = LoadBits(bits);
  MapLevels(levels, coding, markSum);
  const SignalTrace trace(levels, coding);
  std::vector<float> halves;
  for (std::size_t k = 1; k <= trace.Intervals(); ++k) {
    const HalfLevels pair = trace.HalvesOf(static_cast<int64_t>(k));
    halves.push_back(pair.First);
    halves.push_back(pair.Second);
  }
  return halves;
}

std::span<const ExerciseKind> ExerciseKinds() {
  return Kinds;
}

std::optional<Exercise> MakeExercise(std::string_view kind, std::uint64_t seed,
                                     const Conventions& rules) {
  if (kind == AnyExerciseKey) {
    // The kind from the seed as well, by a number the exercise's own draws do not reuse.
    std::uint64_t state = seed ^ 0x6b696e64ULL;
    return Kinds[NextRandom(state) % Kinds.size()].Make(seed, rules);
  }
  for (const ExerciseKind& known : Kinds) {
    if (known.Key == kind) return known.Make(seed, rules);
  }
  return std::nullopt;
}

ExerciseCheck CheckExercise(const Exercise& exercise, const ExerciseFields& answer) {
  const ExerciseFields& key = exercise.Answer;
  ExerciseCheck check;
  if (key.Halves) {
    const std::vector<float>& given = Needed(answer.Halves, "halves", "exercise.expect.levels");
    SameLength("halves", key.Halves->size(), given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
      if (!(std::fabs(given[i] - (*key.Halves)[i]) <= LevelTolerance))
        check.Wrong.push_back(static_cast<int>(i + 1));
    }
    if (!check.Wrong.empty()) check.Fields.push_back("halves");
  }
  if (key.Bits) CompareDigits(*key.Bits, answer.Bits, "bits", check);
  if (key.Digits) CompareDigits(*key.Digits, answer.Digits, "digits", check);
  if (key.Data) CompareDigits(*key.Data, answer.Data, "data", check);
  if (key.Code && Needed(answer.Code, "code", "exercise.expect.code") != *key.Code) {
    check.Fields.push_back("code");
  }
  if (key.Positions) {
    std::vector<int> given = Needed(answer.Positions, "positions", "exercise.expect.positions");
    std::sort(given.begin(), given.end());
    given.erase(std::unique(given.begin(), given.end()), given.end());
    // Named but right, or right but not named.
    std::set_symmetric_difference(key.Positions->begin(), key.Positions->end(), given.begin(),
                                  given.end(), std::back_inserter(check.Wrong));
    if (!check.Wrong.empty()) check.Fields.push_back("positions");
  }
  if (key.Position &&
      Needed(answer.Position, "position", "exercise.expect.position") != *key.Position) {
    check.Fields.push_back("position");
  }
  if (key.LongestFlat &&
      Needed(answer.LongestFlat, "longestFlat", "exercise.expect.number") != *key.LongestFlat) {
    check.Fields.push_back("longestFlat");
  }
  if (key.Transitions &&
      Needed(answer.Transitions, "transitions", "exercise.expect.count") != *key.Transitions) {
    check.Fields.push_back("transitions");
  }
  if (key.Dc && Needed(answer.Dc, "dc", "exercise.expect.flag") != *key.Dc)
    check.Fields.push_back("dc");
  std::sort(check.Wrong.begin(), check.Wrong.end());
  check.Correct = check.Wrong.empty() && check.Fields.empty();
  return check;
}

namespace {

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
std::string List(const std::vector<T>& items, Each each) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ",";
    text += each(items[i]);
  }
  return text + "]";
}

std::string FieldsJson(const ExerciseFields& fields) {
  std::string text;
  auto add = [&text](std::string_view name, const std::string& value) {
    if (!text.empty()) text += ",";
    text += Quoted(name);
    text += ":";
    text += value;
  };
  const auto codeKey = [](LineCode code) { return Quoted(KindOf(code).Key); };
  if (fields.Bits) add("bits", Quoted(*fields.Bits));
  if (fields.Code) add("code", codeKey(*fields.Code));
  if (fields.Form) add("form", Quoted(*fields.Form));
  if (fields.Halves) add("halves", List(*fields.Halves, [](float v) { return Number(v); }));
  if (fields.Choices) add("choices", List(*fields.Choices, codeKey));
  if (fields.Length) add("length", std::to_string(*fields.Length));
  if (fields.Flipped) add("flipped", std::to_string(*fields.Flipped));
  if (fields.Word) add("word", Quoted(*fields.Word));
  if (fields.Digits) add("digits", Quoted(*fields.Digits));
  if (fields.Positions)
    add("positions", List(*fields.Positions, [](int v) { return std::to_string(v); }));
  if (fields.Position) add("position", std::to_string(*fields.Position));
  if (fields.Data) add("data", Quoted(*fields.Data));
  if (fields.LongestFlat) add("longestFlat", Number(*fields.LongestFlat));
  if (fields.Transitions) add("transitions", std::to_string(*fields.Transitions));
  if (fields.Dc) add("dc", *fields.Dc ? "true" : "false");
  return "{" + text + "}";
}

[[noreturn]] void WrongType(std::string_view field, std::string_view expected) {
  throw ExerciseAnswerError(Fill(TextOf("exercise.answer.wrongType"),
                                 {{"field", field}, {"expected", Expected(expected)}}));
}

}  // namespace

std::string ExerciseJson(const Exercise& exercise) {
  return "{\"kind\":" + Quoted(exercise.Kind) + ",\"seed\":" + std::to_string(exercise.Seed) +
         ",\"text\":" + Quoted(exercise.Text) + ",\"given\":" + FieldsJson(exercise.Given) +
         ",\"answer\":" + FieldsJson(exercise.Answer) + "}";
}

std::string ExerciseCheckJson(const ExerciseCheck& check) {
  return std::string("{\"correct\":") + (check.Correct ? "true" : "false") +
         ",\"wrong\":" + List(check.Wrong, [](int v) { return std::to_string(v); }) +
         ",\"fields\":" + List(check.Fields, [](std::string_view v) { return Quoted(v); }) + "}";
}

std::vector<std::string> ExerciseKeyLines(const ExerciseFields& key) {
  std::vector<std::string> lines;
  auto add = [&lines](std::string_view label, const std::string& value) {
    lines.push_back(std::string(label) + ": " + value);
  };
  if (key.Halves) add(TextOf("exercise.field.halves"), HalfLevelsText(*key.Halves));
  if (key.Bits) add(TextOf("exercise.field.bits"), *key.Bits);
  if (key.Code) add(TextOf("exercise.field.code"), CodeName(*key.Code));
  if (key.Digits) add(TextOf("exercise.field.digits"), *key.Digits);
  if (key.Positions) {
    std::string positions;
    for (const int position : *key.Positions) {
      if (!positions.empty()) positions += ", ";
      positions += std::to_string(position);
    }
    add(TextOf("exercise.field.positions"), positions);
  }
  if (key.Position) add(TextOf("exercise.field.position"), std::to_string(*key.Position));
  if (key.Data) add(TextOf("exercise.field.data"), *key.Data);
  if (key.LongestFlat) add(TextOf("exercise.field.longestFlat"), Number(*key.LongestFlat));
  if (key.Transitions) add(TextOf("exercise.field.transitions"), std::to_string(*key.Transitions));
  if (key.Dc)
    add(TextOf("exercise.field.dc"),
        std::string(*key.Dc ? TextOf("exercise.yes") : TextOf("exercise.no")));
  return lines;
}

namespace {

std::string_view KindName(std::string_view key) {
  for (const ExerciseKind& kind : Kinds) {
    if (kind.Key == key) return kind.Name;
  }
  return key;
}

}  // namespace

std::vector<Exercise> SheetExercises(std::string_view kind, std::uint64_t first, int count,
                                     const Conventions& rules) {
  std::vector<Exercise> exercises;
  for (int i = 0; i < count; ++i) {
    const std::string_view made =
        kind.empty() ? Kinds[static_cast<std::size_t>(i) % Kinds.size()].Key : kind;
    std::optional<Exercise> exercise =
        MakeExercise(made, first + static_cast<std::uint64_t>(i), rules);
    if (!exercise) return {};
    exercises.push_back(std::move(*exercise));
  }
  return exercises;
}

std::string ExerciseSheet(std::span<const Exercise> exercises, bool markdown) {
  // Markdown keeps a line break within a paragraph only with two spaces before it.
  const auto paragraph = [markdown](const std::string& text) {
    std::string out;
    for (const char c : text)
      out += c == '\n' && markdown ? std::string("  \n") : std::string(1, c);
    return out;
  };
  std::string sheet =
      std::string(markdown ? "# " : "") + std::string(TextOf("exercise.sheet.title")) + "\n";
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    const Exercise& exercise = exercises[i];
    sheet += "\n";
    sheet += markdown ? "## " : "";
    sheet += std::to_string(i + 1);
    sheet += ". ";
    sheet += Fill(TextOf("exercise.sheet.variant"),
                  {{"seed", std::to_string(exercise.Seed)}, {"kind", KindName(exercise.Kind)}});
    sheet += "\n\n";
    sheet += paragraph(exercise.Text);
    sheet += "\n";
  }
  sheet += "\n";
  sheet += markdown ? "# " : "";
  sheet += TextOf("exercise.sheet.key");
  sheet += "\n";
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    sheet += "\n";
    sheet += std::to_string(i + 1);
    sheet += ".";
    for (const std::string& line : ExerciseKeyLines(exercises[i].Answer)) {
      sheet += markdown ? "\n   - " : "\n   ";
      sheet += line;
    }
    sheet += "\n";
  }
  return sheet;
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

}  // namespace

ExerciseFields ParseExerciseAnswer(std::string_view json) {
  nlohmann::json answer;
  try {
    answer = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& error) {
    // Where it stops reading, in the learner's words: the library's own are English.
    throw ExerciseAnswerError(
        Fill(TextOf("exercise.answer.notJson"),
             {{"reason", Fill(TextOf("exercise.answer.stopsAt"), {{"at", std::to_string(error.byte)}})}}));
  }
  if (!answer.is_object()) {
    throw ExerciseAnswerError(
        Fill(TextOf("exercise.answer.notJson"), {{"reason", answer.type_name()}}));
  }
  ExerciseFields fields;
  const auto text = [&](std::string_view name, std::optional<std::string>& into) {
    if (!answer.contains(name)) return;
    const nlohmann::json& value = answer[std::string(name)];
    if (!value.is_string() ||
        value.get<std::string>().find_first_not_of("01") != std::string::npos) {
      WrongType(name, "exercise.expect.bits");
    }
    into = value.get<std::string>();
  };
  // A number out of its field's range is no answer to judge: -5 or 2^63 would otherwise be read
  // as some other int and marked wrong.
  const auto whole = [&](std::string_view name, std::optional<int>& into,
                         std::string_view expected, long long low, long long high) {
    if (!answer.contains(name)) return;
    const nlohmann::json& value = answer[std::string(name)];
    if (!WholeWithin(value, low, high)) WrongType(name, expected);
    into = value.get<int>();
  };
  text("bits", fields.Bits);
  text("digits", fields.Digits);
  text("data", fields.Data);
  whole("position", fields.Position, "exercise.expect.position", 0, 7);
  whole("transitions", fields.Transitions, "exercise.expect.count", 0, INT_MAX);
  if (answer.contains("halves")) {
    const nlohmann::json& value = answer["halves"];
    if (!value.is_array()) WrongType("halves", "exercise.expect.levels");
    std::vector<float> halves;
    for (const nlohmann::json& level : value) {
      if (!level.is_number()) WrongType("halves", "exercise.expect.levels");
      halves.push_back(level.get<float>());
    }
    fields.Halves = halves;
  }
  if (answer.contains("positions")) {
    const nlohmann::json& value = answer["positions"];
    if (!value.is_array()) WrongType("positions", "exercise.expect.positions");
    std::vector<int> positions;
    for (const nlohmann::json& position : value) {
      if (!WholeWithin(position, 1, INT_MAX)) {
        WrongType("positions", "exercise.expect.positions");
      }
      positions.push_back(position.get<int>());
    }
    fields.Positions = positions;
  }
  if (answer.contains("code")) {
    const nlohmann::json& value = answer["code"];
    const std::optional<LineCode> code =
        value.is_string() ? LineCodeOfKey(value.get<std::string>()) : std::nullopt;
    if (!code) WrongType("code", "exercise.expect.code");
    fields.Code = code;
  }
  if (answer.contains("longestFlat")) {
    if (!answer["longestFlat"].is_number()) WrongType("longestFlat", "exercise.expect.number");
    fields.LongestFlat = answer["longestFlat"].get<double>();
  }
  if (answer.contains("dc")) {
    if (!answer["dc"].is_boolean()) WrongType("dc", "exercise.expect.flag");
    fields.Dc = answer["dc"].get<bool>();
  }
  return fields;
}

}  // namespace torival
