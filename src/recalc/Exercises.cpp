#include "Exercises.h"

#include <climits>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <nlohmann/json.hpp>

#include "Catalogue.h"
#include "FloatText.h"
#include "Reception.h"
#include "signal/BitInput.h"
#include "signal/PortableRandom.h"
#include "signal/SignalProperties.h"
#include "signal/SignalTrace.h"
#include "Steps.h"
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

/** Bits for a line code: 12 to 16 of them, and for a code that substitutes a run of zeros (HDB3,
 *  B8ZS) such a run somewhere in them, so that the rule is met. */
std::string BitsFor(LineCode code, Draw& draw) {
  std::string bits = draw.Bits(draw.Between(12, 16));
  const PlantedZeros zeros = DefinitionOf(code).Exercise;
  const int run = zeros.Least == zeros.Most ? zeros.Least : draw.Between(zeros.Least, zeros.Most);
  if (run > 0) {
    const int at = draw.Between(0, static_cast<int>(bits.size()) - run);
    bits.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(run),
                 static_cast<std::size_t>(run), '0');
  }
  return bits;
}

std::string CodeName(LineCode code) {
  return std::string(LineCodeText(code));
}

const CodedFormKind& FormOf(std::string_view key) {
  return CodedFormKinds()[*CodedFormIndex(key)];
}

/** An exercise of a kind and seed, its question and fields to come. */
Exercise Started(std::string_view kind, std::uint64_t seed, const Conventions& rules = {}) {
  Exercise exercise;
  exercise.Kind = kind;
  exercise.Seed = seed;
  exercise.Rules = rules;
  return exercise;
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


constexpr std::array<std::string_view, 4> Scramblers = {"scramble135", "scramble13579",
                                                        "scramble246", "scramble2468"};

Exercise Encode(std::uint64_t seed, const ExerciseSetting& setting) {
  const Conventions& rules = setting.Rules;
  Draw draw(seed, "encode");
  const LineCode code = draw.Of<LineCode>(setting.Codes);
  const LineCoding coding{code, rules};
  Exercise exercise = Started("encode", seed, rules);
  exercise.Given.Bits = BitsFor(code, draw);
  exercise.Given.Code = code;
  exercise.Answer.Halves = SignalHalves(*exercise.Given.Bits, coding);
  exercise.Solution = {*exercise.Given.Bits, code, {}};
  exercise.Text = Question(Fill(TextOf("exercise.encode.text"),
                                {{"bits", *exercise.Given.Bits},
                                 {"code", CodeName(code)},
                                 {"count", std::to_string(exercise.Answer.Halves->size())}}),
                           QuestionRuleOf(coding));
  return exercise;
}

Exercise Decode(std::uint64_t seed, const ExerciseSetting& setting) {
  const Conventions& rules = setting.Rules;
  Draw draw(seed, "decode");
  const LineCode code = draw.Of<LineCode>(setting.Codes);
  const LineCoding coding{code, rules};
  Exercise exercise = Started("decode", seed, rules);
  exercise.Answer.Bits = BitsFor(code, draw);
  exercise.Given.Halves = SignalHalves(*exercise.Answer.Bits, coding);
  exercise.Given.Code = code;
  exercise.Solution = {*exercise.Answer.Bits, code, {}};
  exercise.Text =
      Question(Fill(TextOf("exercise.decode.text"),
                    {{"code", CodeName(code)}, {"halves", HalfLevelsText(*exercise.Given.Halves)}}),
               QuestionRuleOf(coding));
  exercise.PaperText = Question(Fill(TextOf("exercise.decode.paper"), {{"code", CodeName(code)}}),
                                QuestionRuleOf(coding));
  return exercise;
}

Exercise Identify(std::uint64_t seed, const ExerciseSetting& setting) {
  const Conventions& rules = setting.Rules;
  Draw draw(seed, "identify");
  const LineCode code = draw.Of<LineCode>(setting.Codes);
  const LineCoding coding{code, rules};
  Exercise exercise = Started("identify", seed, rules);
  const std::string bits = BitsFor(code, draw);
  const std::vector<float> halves = SignalHalves(bits, coding);
  // Three others that give another signal for these bits, drawn from those that do.
  std::vector<LineCode> others;
  for (const LineCode other : setting.Codes) {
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
                        {{"code", CodeName(choice)}, {"rule", QuestionRuleOf({choice, rules})}});
  }
  exercise.Given.Bits = bits;
  exercise.Given.Halves = halves;
  exercise.Given.Choices = choices;
  exercise.Answer.Code = code;
  exercise.Solution = {bits, code, {}};
  exercise.Text = Question(
      Fill(TextOf("exercise.identify.text"), {{"bits", bits}, {"halves", HalfLevelsText(halves)}}),
      choiceRules);
  exercise.PaperText =
      Question(Fill(TextOf("exercise.identify.paper"), {{"bits", bits}}), choiceRules);
  return exercise;
}

Exercise Scramble(std::uint64_t seed, const ExerciseSetting& /*setting*/) {
  Draw draw(seed, "scramble");
  const CodedFormKind& form = FormOf(draw.Of<std::string_view>(Scramblers));
  Exercise exercise = Started("scramble", seed);
  exercise.Given.Bits = draw.Bits(draw.Between(12, 20));
  exercise.Given.Form = std::string(form.Key);
  exercise.Answer.Digits = form.Encode(*exercise.Given.Bits, false).Plain;
  exercise.Solution = {*exercise.Given.Bits, std::nullopt, form.Key};
  exercise.Text = Question(Fill(TextOf("exercise.scramble.text"),
                                {{"form", form.Caption}, {"bits", *exercise.Given.Bits}}),
                           form.Rule(RuleUse::Question));
  return exercise;
}

Exercise Multiply(std::uint64_t seed, const ExerciseSetting& /*setting*/) {
  Draw draw(seed, "multiply");
  const CodedFormKind& form = FormOf(draw.Of<std::string_view>(Scramblers));
  Exercise exercise = Started("multiply", seed);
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
               form.Rule(RuleUse::Question));
  return exercise;
}

Exercise Block4B5B(std::uint64_t seed, const ExerciseSetting& /*setting*/) {
  Draw draw(seed, "block4b5b");
  const CodedFormKind& form = FormOf("coded4b5b");
  Exercise exercise = Started("block4b5b", seed);
  exercise.Given.Bits = draw.Bits(4 * draw.Between(2, 4));
  exercise.Answer.Digits = form.Encode(*exercise.Given.Bits, false).Plain;
  exercise.Solution = {SequenceOf(*exercise.Given.Bits), std::nullopt, form.Key};
  exercise.Text = Question(
      Fill(TextOf("exercise.block4b5b.text"), {{"bits", *exercise.Given.Bits}}), form.Rule(RuleUse::Question));
  return exercise;
}

Exercise Hamming(std::uint64_t seed, const ExerciseSetting& /*setting*/) {
  Draw draw(seed, "hamming");
  const CodedFormKind& form = FormOf("codedHamming");
  Exercise exercise = Started("hamming", seed);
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
  exercise.Text = Question(Fill(TextOf("exercise.hamming.text"), {{"word", word}}), form.Rule(RuleUse::Question));
  return exercise;
}

Exercise Property(std::uint64_t seed, const ExerciseSetting& setting) {
  const Conventions& rules = setting.Rules;
  Draw draw(seed, "property");
  const LineCode code = draw.Of<LineCode>(setting.Codes);
  const LineCoding coding{code, rules};
  Exercise exercise = Started("property", seed, rules);
  const std::string bits = BitsFor(code, draw);
  std::vector<float> levels = LoadBits(bits);
  int carried = 0;
  MapLevels(levels, coding, carried);
  const LevelMeasures measures = MeasureLevels(SignalTrace(levels, coding), bits.size());
  exercise.Given.Bits = bits;
  exercise.Given.Code = code;
  exercise.Answer.LongestFlat = measures.Properties.LongestFlat;
  exercise.Answer.Transitions = static_cast<int>(measures.Transitions);
  exercise.Answer.Dc = measures.Properties.Dc != 0.0;
  exercise.Solution = {bits, code, {}};
  exercise.Text =
      Question(Fill(TextOf("exercise.property.text"), {{"bits", bits}, {"code", CodeName(code)}}),
               QuestionRuleOf(coding));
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


// ---- Why an answer is wrong

/** Whether two signals are the same to the hundredth. */
bool SameSignal(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](float x, float y) { return std::fabs(x - y) <= LevelTolerance; });
}

/** The step of a code's or a form's walk that sent the output at `at` (from 0), with the number
 *  of outputs each step sends. */
const CodingStep* StepAt(const std::vector<CodingStep>& steps, std::size_t at,
                         std::size_t (*sent)(const CodingStep&)) {
  std::size_t start = 0;
  for (const CodingStep& step : steps) {
    const std::size_t count = sent(step);
    if (at < start + count) return &step;
    start += count;
  }
  return nullptr;
}

std::size_t LevelsSent(const CodingStep& step) {
  return step.Levels.size();
}

std::size_t DigitsSent(const CodingStep& step) {
  return step.Digits.size();
}

/** «Бит 7: …» with the rule the code applies to it. */
std::string BitRule(const std::string& bits, const LineCoding& coding, std::size_t half) {
  const std::vector<CodingStep> steps = LineSteps(bits, coding);
  const CodingStep* step = StepAt(steps, half, LevelsSent);
  const int bit = static_cast<int>(half / 2 + 1);
  return Fill(TextOf("exercise.why.bit"),
              {{"bit", std::to_string(bit)}, {"rule", step ? StepText(*step) : std::string()}});
}

/** Why a signal drawn for bits under a code is wrong, the first wrong half given. */
std::string SignalWhy(const Exercise& exercise, const std::vector<float>& answer,
                      std::size_t firstWrong) {
  const std::string& bits = *exercise.Given.Bits;
  const LineCoding coding{*exercise.Given.Code, exercise.Rules};
  // Right under the other value of a convention the code follows.
  for (const ConventionKind& kind : ConventionKinds()) {
    if (!AppliesTo(kind, coding.Code)) continue;
    LineCoding other = coding;
    const bool second = kind.Second(coding.Rules);
    kind.Set(other.Rules, !second);
    if (SameSignal(SignalHalves(bits, other), answer)) {
      return Fill(TextOf("exercise.why.convention"),
                  {{"convention", kind.Caption}, {"value", kind.ValueTexts[second ? 0 : 1]}});
    }
  }
  const std::vector<float> key = SignalHalves(bits, coding);
  const std::string first = BitRule(bits, coding, firstWrong);
  // One slip that everything after it followed from: a bit coded as the other value, or the
  // levels turned over from it on. Only where the halves after that bit are wrong too.
  const std::size_t bit = firstWrong / 2;
  bool laterWrong = false;
  for (std::size_t i = (bit + 1) * 2; i < key.size() && i < answer.size(); ++i) {
    laterWrong = laterWrong || std::fabs(answer[i] - key[i]) > LevelTolerance;
  }
  if (!laterWrong) return first;
  std::string flipped = bits;
  if (bit < flipped.size()) {
    flipped[bit] = flipped[bit] == '0' ? '1' : '0';
    if (SameSignal(SignalHalves(flipped, coding), answer)) {
      return Fill(TextOf("exercise.why.slip"), {{"first", first}});
    }
  }
  std::vector<float> turned = key;
  for (std::size_t i = firstWrong; i < turned.size(); ++i) turned[i] = 0.0F - turned[i];
  if (SameSignal(turned, answer)) return Fill(TextOf("exercise.why.turned"), {{"first", first}});
  return first;
}

/** Why a chosen code is not the one: the first half bit where its signal differs. */
std::string ChoiceWhy(const Exercise& exercise, LineCode chosen) {
  const std::string& bits = *exercise.Given.Bits;
  const LineCoding coding{chosen, exercise.Rules};
  const std::vector<float> would = SignalHalves(bits, coding);
  const std::vector<float>& shown = *exercise.Given.Halves;
  std::size_t at = 0;
  while (at < would.size() && at < shown.size() &&
         std::fabs(would[at] - shown[at]) <= LevelTolerance) {
    ++at;
  }
  const std::size_t half = std::min(at, shown.empty() ? 0 : shown.size() - 1) / 2 * 2;
  std::vector<float> seen;
  for (std::size_t i = half; i < half + 2 && i < shown.size(); ++i) seen.push_back(shown[i]);
  return Fill(TextOf("exercise.why.choice"), {{"code", LineCodeText(chosen)},
                                              {"rule", BitRule(bits, coding, half)},
                                              {"seen", HalfLevelsText(seen)}});
}

/** Why digits of a coded form are wrong: the rule of the step that makes the first one. */
std::string DigitsWhy(const Exercise& exercise, std::size_t firstWrong) {
  const CodedFormKind& form =
      FormOf(exercise.Given.Form ? std::string_view(*exercise.Given.Form) : "coded4b5b");
  const std::vector<CodingStep> steps = FormSteps(*exercise.Given.Bits, form);
  const CodingStep* step = StepAt(steps, firstWrong, DigitsSent);
  if (step == nullptr) return {};
  return Fill(TextOf("exercise.why.digit"),
              {{"digit", std::to_string(firstWrong + 1)}, {"rule", StepText(*step)}});
}

/** The kind's own reason for a field's first mistake, where it has one. */
std::string KindWhy(const Exercise& exercise, const ExerciseFieldKind& field,
                    const ExerciseFields& answer, const FieldComparison& found) {
  const ExerciseFields& given = exercise.Given;
  if (field.Key == "halves" && given.Bits && given.Code && !found.Wrong.empty()) {
    return SignalWhy(exercise, *answer.Halves, static_cast<std::size_t>(found.Wrong.front() - 1));
  }
  if (field.Key == "bits" && given.Code && !found.Wrong.empty()) {
    const std::size_t bit = static_cast<std::size_t>(found.Wrong.front() - 1);
    return BitRule(*exercise.Answer.Bits, {*given.Code, exercise.Rules}, bit * 2);
  }
  if (field.Key == "code" && given.Bits && answer.Code) return ChoiceWhy(exercise, *answer.Code);
  if (field.Key == "digits" && given.Bits && !found.Wrong.empty()) {
    return DigitsWhy(exercise, static_cast<std::size_t>(found.Wrong.front() - 1));
  }
  return {};
}

}  // namespace

std::span<const LineCode> VariantCodes() {
  return {AllLineCodes().data(), 10};
}

std::vector<float> SignalHalves(const std::string& bits, const LineCoding& coding) {
  return SignalHalves(bits, coding, 0.0F);
}

std::vector<float> SignalHalves(const std::string& bits, const LineCoding& coding, int carried) {
  std::vector<float> levels = LoadBits(bits);
  MapLevels(levels, coding, carried);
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

std::string_view ExerciseKindName(std::string_view key) {
  for (const ExerciseKind& kind : Kinds) {
    if (kind.Key == key) return kind.Name;
  }
  return key;
}

std::optional<Exercise> MakeExercise(std::string_view kind, std::uint64_t seed,
                                     const Conventions& rules) {
  const ExerciseSetting setting{rules, VariantCodes()};
  if (kind == AnyExerciseKey) {
    // The kind from the seed as well, by a number the exercise's own draws do not reuse.
    std::uint64_t state = seed ^ 0x6b696e64ULL;
    return Kinds[NextRandom(state) % Kinds.size()].Make(seed, setting);
  }
  return MakeExercise(kind, seed, setting);
}

std::optional<Exercise> MakeExercise(std::string_view kind, std::uint64_t seed,
                                     const ExerciseSetting& setting) {
  for (const ExerciseKind& known : Kinds) {
    if (known.Key == kind) return known.Make(seed, setting);
  }
  return std::nullopt;
}

ExerciseCheck CheckExercise(const Exercise& exercise, const GivenAnswer& answer) {
  ExerciseCheck check;
  std::vector<std::string> whys;
  for (const ExerciseFieldKind* field : AskedFields(exercise.Answer)) {
    const auto unread =
        std::find_if(answer.Unread.begin(), answer.Unread.end(),
                     [field](const UnreadField& u) { return u.Field == field->Key; });
    if (unread != answer.Unread.end()) {
      check.Fields.push_back(field->Key);
      whys.push_back(unread->Why);
      continue;
    }
    const FieldComparison found = CompareField(*field, exercise.Answer, answer.Fields);
    if (!found.Mistaken) continue;
    check.Fields.push_back(field->Key);
    check.Wrong.insert(check.Wrong.end(), found.Wrong.begin(), found.Wrong.end());
    if (!found.Why.empty()) {
      whys.push_back(found.Why);
    } else if (std::string why = KindWhy(exercise, *field, answer.Fields, found); !why.empty()) {
      whys.push_back(std::move(why));
    }
  }
  std::sort(check.Wrong.begin(), check.Wrong.end());
  check.Correct = check.Fields.empty();
  for (const std::string& why : whys) check.Why += (check.Why.empty() ? "" : " ") + why;
  return check;
}

ExerciseCheck CheckExercise(const Exercise& exercise, const ExerciseFields& answer) {
  return CheckExercise(exercise, GivenAnswer{answer, {}});
}

namespace {

std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump();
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

}  // namespace

std::string ExerciseJson(const Exercise& exercise) {
  return "{\"kind\":" + Quoted(exercise.Kind) + ",\"seed\":" + std::to_string(exercise.Seed) +
         ",\"text\":" + Quoted(exercise.Text) + ",\"given\":" + FieldsJson(exercise.Given) +
         ",\"answer\":" + FieldsJson(exercise.Answer) + "}";
}

std::string ExerciseCheckJson(const ExerciseCheck& check) {
  return std::string("{\"correct\":") + (check.Correct ? "true" : "false") +
         ",\"wrong\":" + List(check.Wrong, [](int v) { return std::to_string(v); }) +
         ",\"fields\":" + List(check.Fields, [](std::string_view v) { return Quoted(v); }) +
         ",\"why\":" + Quoted(check.Why) + "}";
}

std::vector<std::string> ExerciseKeyLines(const ExerciseFields& key) {
  std::vector<std::string> lines;
  for (const ExerciseFieldKind* field : AskedFields(key)) {
    lines.push_back(std::string(*field->Label) + ": " + FieldText(*field, key));
  }
  return lines;
}

std::vector<Exercise> SheetExercises(std::string_view kind, std::uint64_t first, int count,
                                     const Conventions& rules) {
  // A variant that repeats one already on the sheet gives way to the next seed, while the kind
  // has others: each variant still names its seed, so it is set again the same.
  constexpr int Tries = 64;
  std::vector<Exercise> exercises;
  std::set<std::string> alike;
  const bool everyKind = kind.empty() || kind == AnyExerciseKey;
  std::uint64_t seed = first;
  for (int i = 0; i < count; ++i) {
    const std::string_view made =
        everyKind ? Kinds[static_cast<std::size_t>(i) % Kinds.size()].Key : kind;
    std::optional<Exercise> chosen;
    for (int attempt = 0; attempt < Tries; ++attempt) {
      std::optional<Exercise> exercise = MakeExercise(made, seed++, rules);
      if (!exercise) return {};
      const bool repeats = alike.contains(std::string(exercise->Kind) + FieldsJson(exercise->Given));
      if (!chosen || !repeats) chosen = std::move(exercise);
      if (!repeats) break;
    }
    alike.insert(std::string(chosen->Kind) + FieldsJson(chosen->Given));
    exercises.push_back(std::move(*chosen));
  }
  return exercises;
}

std::string Paragraph(const std::string& text, bool markdown) {
  std::string out;
  for (const char c : text) out += c == '\n' && markdown ? std::string("  \n") : std::string(1, c);
  return out;
}

std::string SheetVariant(std::size_t number, const Exercise& exercise, bool markdown) {
  std::string text = markdown ? "## " : "";
  text += std::to_string(number) + ". ";
  text += Fill(TextOf("exercise.sheet.variant"),
               {{"seed", std::to_string(exercise.Seed)}, {"kind", ExerciseKindName(exercise.Kind)}});
  text += "\n\n" + Paragraph(exercise.Text, markdown) + "\n";
  return text;
}

std::string SheetKey(std::span<const Exercise> exercises, bool markdown) {
  std::string key = std::string(markdown ? "# " : "") + std::string(TextOf("exercise.sheet.key")) + "\n";
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    key += '\n';
    key += std::to_string(i + 1);
    key += '.';
    for (const std::string& line : ExerciseKeyLines(exercises[i].Answer)) {
      key += markdown ? "\n   - " : "\n   ";
      key += line;
    }
    key += "\n";
  }
  return key;
}

std::string ExerciseSheet(std::span<const Exercise> exercises, bool markdown) {
  std::string sheet =
      std::string(markdown ? "# " : "") + std::string(TextOf("exercise.sheet.title")) + "\n";
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    sheet += '\n';
    sheet += SheetVariant(i + 1, exercises[i], markdown);
  }
  sheet += '\n';
  return sheet + SheetKey(exercises, markdown);
}

}  // namespace torival
