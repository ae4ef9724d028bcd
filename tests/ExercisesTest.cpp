#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "coding/BlockCodes.h"
#include "recalc/Catalogue.h"
#include "recalc/Exercises.h"
#include "tool/ExerciseView.h"
#include "tool/LevelGrid.h"
#include "signal/PortableRandom.h"

namespace torival {
namespace {

constexpr std::uint64_t Seeds = 120;

char Other(char digit) {
  return digit == '0' ? '1' : '0';
}

/** Every answer that differs from the key in one place, with the position and field a check
 *  must then name (position 0 where the field has none). */
struct Changed {
  ExerciseFields Answer;
  int Position;
  std::string_view Field;
};

std::vector<Changed> OneChangeEach(const ExerciseFields& key) {
  std::vector<Changed> changed;
  const auto digits = [&](const std::optional<std::string>& field, std::string_view name,
                          std::optional<std::string> ExerciseFields::*member) {
    if (!field) return;
    for (std::size_t i = 0; i < field->size(); ++i) {
      ExerciseFields answer = key;
      (answer.*member)->at(i) = Other(field->at(i));
      changed.push_back({answer, static_cast<int>(i + 1), name});
    }
  };
  digits(key.Bits, "bits", &ExerciseFields::Bits);
  digits(key.Digits, "digits", &ExerciseFields::Digits);
  digits(key.Data, "data", &ExerciseFields::Data);
  if (key.Halves) {
    for (std::size_t i = 0; i < key.Halves->size(); ++i) {
      ExerciseFields answer = key;
      answer.Halves->at(i) = key.Halves->at(i) == 1.0F ? -1.0F : 1.0F;
      changed.push_back({answer, static_cast<int>(i + 1), "halves"});
    }
  }
  if (key.Positions) {
    ExerciseFields missing = key;
    missing.Positions->pop_back();
    changed.push_back({missing, key.Positions->back(), "positions"});
    ExerciseFields extra = key;
    const int added = key.Positions->back() + 1;
    extra.Positions->push_back(added);
    changed.push_back({extra, added, "positions"});
  }
  if (key.Code) {
    ExerciseFields answer = key;
    answer.Code = *key.Code == LineCode::Nrz ? LineCode::Ami : LineCode::Nrz;
    changed.push_back({answer, 0, "code"});
  }
  if (key.Position) {
    ExerciseFields answer = key;
    answer.Position = (*key.Position + 1) % 8;
    changed.push_back({answer, 0, "position"});
  }
  if (key.LongestFlat) {
    ExerciseFields answer = key;
    answer.LongestFlat = *key.LongestFlat + 0.5;
    changed.push_back({answer, 0, "longestFlat"});
  }
  if (key.Transitions) {
    ExerciseFields answer = key;
    answer.Transitions = *key.Transitions + 1;
    changed.push_back({answer, 0, "transitions"});
  }
  if (key.Dc) {
    ExerciseFields answer = key;
    answer.Dc = !*key.Dc;
    changed.push_back({answer, 0, "dc"});
  }
  return changed;
}

TEST(Exercises, EveryKindAcceptsItsKeyAndMarksEachSingleChange) {
  for (const ExerciseKind& kind : ExerciseKinds()) {
    for (std::uint64_t seed = 1; seed <= Seeds; ++seed) {
      const Exercise exercise = *MakeExercise(kind.Key, seed);
      SCOPED_TRACE(ExerciseJson(exercise));
      EXPECT_EQ(exercise.Kind, kind.Key);
      EXPECT_FALSE(exercise.Text.empty());
      EXPECT_TRUE(CheckExercise(exercise, exercise.Answer).Correct);
      for (const Changed& change : OneChangeEach(exercise.Answer)) {
        const ExerciseCheck check = CheckExercise(exercise, change.Answer);
        EXPECT_FALSE(check.Correct);
        EXPECT_EQ(check.Fields, std::vector<std::string_view>{change.Field});
        EXPECT_EQ(check.Wrong,
                  change.Position == 0 ? std::vector<int>{} : std::vector<int>{change.Position});
      }
    }
  }
}

TEST(Exercises, TheSameKindAndSeedGiveTheSameExerciseAndKindsDrawApart) {
  for (const ExerciseKind& kind : ExerciseKinds()) {
    EXPECT_EQ(ExerciseJson(*MakeExercise(kind.Key, 17)), ExerciseJson(*MakeExercise(kind.Key, 17)));
    EXPECT_NE(ExerciseJson(*MakeExercise(kind.Key, 17)), ExerciseJson(*MakeExercise(kind.Key, 18)));
  }
  EXPECT_NE(MakeExercise("encode", 5)->Given.Bits, MakeExercise("property", 5)->Given.Bits);
  // «Любое» is one of the kinds, picked by the seed.
  std::vector<std::string_view> picked;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const Exercise any = *MakeExercise(AnyExerciseKey, seed);
    EXPECT_EQ(ExerciseJson(any), ExerciseJson(*MakeExercise(any.Kind, seed)));
    picked.push_back(any.Kind);
  }
  std::sort(picked.begin(), picked.end());
  EXPECT_GE(std::unique(picked.begin(), picked.end()) - picked.begin(), 6);
  EXPECT_FALSE(MakeExercise("spelling", 1).has_value());
}

TEST(Exercises, IdentifyOffersExactlyOneCodeThatMakesTheSignal) {
  for (std::uint64_t seed = 1; seed <= Seeds; ++seed) {
    const Exercise exercise = *MakeExercise("identify", seed);
    const std::vector<LineCode>& choices = *exercise.Given.Choices;
    ASSERT_EQ(choices.size(), 4U);
    int fitting = 0;
    for (const LineCode code : choices)
      fitting += SignalHalves(*exercise.Given.Bits, code) == *exercise.Given.Halves;
    EXPECT_EQ(fitting, 1) << ExerciseJson(exercise);
    EXPECT_NE(std::find(choices.begin(), choices.end(), *exercise.Answer.Code), choices.end());
  }
}

TEST(Exercises, KeysAgreeWithTheCodesTheyComeFrom) {
  for (std::uint64_t seed = 1; seed <= Seeds; ++seed) {
    // Hamming: the word with its error mended is the data's code word.
    const Exercise hamming = *MakeExercise("hamming", seed);
    std::string word = *hamming.Given.Word;
    if (*hamming.Answer.Position > 0)
      word[*hamming.Answer.Position - 1] = Other(word[*hamming.Answer.Position - 1]);
    EXPECT_EQ(HammingBlock(*hamming.Answer.Data), word) << ExerciseJson(hamming);
    // 4B/5B: each group of 4 by the table's row of its value.
    const Exercise block = *MakeExercise("block4b5b", seed);
    const std::string& bits = *block.Given.Bits;
    ASSERT_EQ(bits.size() % 4, 0U);
    std::string expected;
    for (std::size_t i = 0; i < bits.size(); i += 4)
      expected += FourBFiveBGroups[std::stoi(bits.substr(i, 4), nullptr, 2)];
    EXPECT_EQ(*block.Answer.Digits, expected);
    // The flipped digit always spoils its own bit.
    const Exercise multiply = *MakeExercise("multiply", seed);
    const std::vector<int>& wrong = *multiply.Answer.Positions;
    EXPECT_NE(std::find(wrong.begin(), wrong.end(), *multiply.Given.Flipped), wrong.end());
    EXPECT_TRUE(std::is_sorted(wrong.begin(), wrong.end()));
    // HDB3 and B8ZS are asked with a run their substitution takes.
    for (const char* kind : {"encode", "decode", "property"}) {
      const Exercise exercise = *MakeExercise(kind, seed);
      const LineCode code = *exercise.Given.Code;
      const std::string& sent = exercise.Given.Bits ? *exercise.Given.Bits : *exercise.Answer.Bits;
      if (code == LineCode::Hdb3) {
        EXPECT_NE(sent.find("0000"), std::string::npos) << sent;
      }
      if (code == LineCode::B8zs) {
        EXPECT_NE(sent.find("00000000"), std::string::npos) << sent;
      }
    }
  }
}

TEST(Exercises, LevelsAreReadToTheHundredthAndPositionsAsASet) {
  // 2B1Q's thirds typed to two places.
  Exercise exercise;
  exercise.Answer.Halves = std::vector<float>{1.0F / 3.0F, -1.0F / 3.0F, 1.0F, -1.0F};
  ExerciseFields answer;
  answer.Halves = std::vector<float>{0.33F, -0.33F, 1.0F, -1.0F};
  EXPECT_TRUE(CheckExercise(exercise, answer).Correct);
  answer.Halves = std::vector<float>{0.3F, -0.33F, 1.0F, -1.0F};
  EXPECT_EQ(CheckExercise(exercise, answer).Wrong, std::vector<int>{1});

  Exercise multiply;
  multiply.Answer.Positions = std::vector<int>{3, 5, 9};
  ExerciseFields positions;
  positions.Positions = std::vector<int>{9, 3, 5};
  EXPECT_TRUE(CheckExercise(multiply, positions).Correct);
  // A position named twice is no right answer, however many are named.
  positions.Positions = std::vector<int>{9, 3, 5, 3};
  const ExerciseCheck twice = CheckExercise(multiply, positions);
  EXPECT_FALSE(twice.Correct);
  EXPECT_NE(twice.Why.find("дважды: 3"), std::string::npos) << twice.Why;
  positions.Positions = std::vector<int>{3, 4};
  EXPECT_EQ(CheckExercise(multiply, positions).Wrong, (std::vector<int>{4, 5, 9}));
}

TEST(Exercises, AnswersOfTheWrongShapeAreMarkedWrongWithTheReason) {
  const Exercise encode = *MakeExercise("encode", 3);
  const Exercise hamming = *MakeExercise("hamming", 3);
  const std::string count = std::to_string(encode.Answer.Halves->size());
  struct Case {
    const char* Name;
    const Exercise& For;
    std::string Json;
    std::string_view Field;
    std::string Says;
  };
  const std::vector<Case> cases = {
      {"the field missing", encode, "{\"bits\": \"0101\"}", "halves", "Нет ответа"},
      {"too few levels", encode, "{\"halves\": [1, -1]}", "halves", "ожидается " + count + ", а дано 2"},
      {"a level that is no number", encode, "{\"halves\": [1, \"x\"]}", "halves", "список уровней"},
      {"a digit 2 in the data", hamming, "{\"position\": 1, \"data\": \"1021\"}", "data", "0 и 1"},
      {"a position that is no whole number", hamming, "{\"position\": 1.5, \"data\": \"1011\"}",
       "position", "от 0 до 7"},
      {"data missing", hamming, "{\"position\": 1}", "data", "Нет ответа"},
      {"data too long", hamming, "{\"position\": 1, \"data\": \"10110\"}", "data", "ожидается 4, а дано 5"},
      {"an unknown code", *MakeExercise("identify", 3), "{\"code\": \"morse\"}", "code", "nrz"},
      {"dc that is no flag", *MakeExercise("property", 3),
       "{\"longestFlat\": 1, \"transitions\": 3, \"dc\": 1}", "dc", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const ExerciseCheck check = CheckExercise(c.For, ParseExerciseAnswer(c.Json));
    EXPECT_FALSE(check.Correct);
    EXPECT_NE(std::find(check.Fields.begin(), check.Fields.end(), c.Field), check.Fields.end());
    EXPECT_NE(check.Why.find(c.Says), std::string::npos) << check.Why;
  }
  // Only a text that is no JSON object cannot be marked at all.
  for (const char* unread : {"{halves: [1]", "[1, -1]"}) {
    EXPECT_THROW(ParseExerciseAnswer(unread), ExerciseAnswerError) << unread;
  }
}

/** An exercise that asks for the signal of bits under a code. */
Exercise EncodeOf(const std::string& bits, LineCode code, Conventions rules = {}) {
  Exercise exercise;
  exercise.Kind = "encode";
  exercise.Given.Bits = bits;
  exercise.Given.Code = code;
  exercise.Rules = rules;
  exercise.Answer.Halves = SignalHalves(bits, {code, rules});
  return exercise;
}

TEST(Exercises, AWrongAnswerSaysItsFirstMistakeAndTheRuleThatDecidesIt) {
  const std::string bits = "0110101110";
  const auto flippedAt = [&bits](std::size_t at) {
    std::string flipped = bits;
    flipped[at] = flipped[at] == '0' ? '1' : '0';
    return flipped;
  };
  Conventions zeroUp;
  zeroUp.ManchesterZeroUp = true;
  std::vector<float> amiTurned = SignalHalves(bits, LineCode::Ami);
  for (std::size_t i = 4; i < amiTurned.size(); ++i) amiTurned[i] = 0.0F - amiTurned[i];
  std::vector<float> nrzOneHalf = SignalHalves(bits, LineCode::Nrz);
  nrzOneHalf[7] = 0.0F - nrzOneHalf[7];
  struct Case {
    const char* Name;
    Exercise For;
    std::vector<float> Answer;
    std::vector<std::string> Says;
    std::vector<std::string> DoesNotSay;
  };
  const std::vector<Case> cases = {
      {"an NRZI level missed at bit 7: the one mistake and what followed",
       EncodeOf(bits, LineCode::Nrzi), SignalHalves(flippedAt(6), LineCode::Nrzi),
       {"Ошибка одна — Бит 7: Бит 1 — уровень меняется на противоположный", "следуют из нее"},
       {}},
      {"AMI's marks turned over from bit 3 on", EncodeOf(bits, LineCode::Ami), amiTurned,
       {"Бит 3: Бит 1 — импульс, противоположный предыдущему", "перевернуты"}, {}},
      {"Manchester drawn by the other convention", EncodeOf(bits, LineCode::Manchester),
       SignalHalves(bits, {LineCode::Manchester, zeroUp}),
       {"при другом соглашении", "переход вверх (−1, затем +1)"}, {"Бит"}},
      {"one half of NRZ wrong, nothing after it", EncodeOf(bits, LineCode::Nrz), nrzOneHalf,
       {"Бит 4: Бит 0 — уровень +1"}, {"Ошибка одна"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExerciseFields answer;
    answer.Halves = c.Answer;
    const ExerciseCheck check = CheckExercise(c.For, answer);
    EXPECT_FALSE(check.Correct);
    for (const std::string& said : c.Says) EXPECT_NE(check.Why.find(said), std::string::npos) << check.Why;
    for (const std::string& unsaid : c.DoesNotSay) EXPECT_EQ(check.Why.find(unsaid), std::string::npos) << check.Why;
  }

  // A wrongly chosen code: the rule of it that the signal breaks.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const Exercise identify = *MakeExercise("identify", seed);
    for (const LineCode chosen : *identify.Given.Choices) {
      if (chosen == *identify.Answer.Code) continue;
      ExerciseFields answer;
      answer.Code = chosen;
      const ExerciseCheck check = CheckExercise(identify, answer);
      EXPECT_NE(check.Why.find(std::string(LineCodeText(chosen))), std::string::npos) << check.Why;
      EXPECT_NE(check.Why.find("Бит "), std::string::npos) << check.Why;
    }
  }
  // A coded form's digit: the step that makes it.
  const Exercise scramble = *MakeExercise("scramble", 5);
  ExerciseFields digits;
  digits.Digits = *scramble.Answer.Digits;
  (*digits.Digits)[4] = Other((*digits.Digits)[4]);
  EXPECT_NE(CheckExercise(scramble, digits).Why.find("Цифра 5: Позиция 5"), std::string::npos)
      << CheckExercise(scramble, digits).Why;
}

TEST(Exercises, AQuestionStatesItsRuleAloneAndNeverExplainsItsAnswer) {
  // Sentences of the tool's own, of the spectrum or of the answer, in both languages.
  const std::vector<std::string> tools = {
      "по чётности", "в скобках", "кратн", "последовательности 2", "портит", "Соглашения",
      "спектр", "by their parity", "in brackets", "multiple of", "sequence 2", "spoil",
      "Conventions", "spectrum"};
  for (const Language language : {Language::Russian, Language::English}) {
    SetLanguage(language);
    for (const ExerciseKind& kind : ExerciseKinds()) {
      for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        const Exercise exercise = *MakeExercise(kind.Key, seed, ExerciseSetting{{}, AllLineCodes()});
        for (const std::string& text : {exercise.Text, exercise.PaperText}) {
          for (const std::string& tool : tools) {
            EXPECT_EQ(text.find(tool), std::string::npos) << tool << " in " << text;
          }
        }
        // Paper draws the signal it gives, rather than listing it.
        if (exercise.Given.Halves) {
          EXPECT_EQ(exercise.PaperText.find(HalfLevelsText(*exercise.Given.Halves)), std::string::npos);
        }
      }
    }
  }
  SetLanguage(Language::Russian);
  EXPECT_NE(MakeExercise("hamming", 1)->Text.find("s3 — старший разряд"), std::string::npos);
}

TEST(Exercises, AnAnswerReadFromJsonChecksAsTheKeyDoes) {
  for (const ExerciseKind& kind : ExerciseKinds()) {
    const Exercise exercise = *MakeExercise(kind.Key, 9);
    // The key as JSON, read back: the "answer" member of the exercise.
    const std::string json = ExerciseJson(exercise);
    const std::string answer =
        json.substr(json.find("\"answer\":") + 9, json.size() - json.find("\"answer\":") - 10);
    EXPECT_TRUE(CheckExercise(exercise, ParseExerciseAnswer(answer)).Correct) << answer;
  }
}

TEST(Exercises, ASheetRepeatsNoExerciseWhileItsKindHasOthers) {
  for (const char* kind : {"hamming", "multiply", "block4b5b", ""}) {
    const std::vector<Exercise> sheet = SheetExercises(kind, 1, 75);
    ASSERT_EQ(sheet.size(), 75U);
    std::set<std::string> seen;
    std::set<std::uint64_t> seeds;
    for (const Exercise& exercise : sheet) {
      EXPECT_TRUE(seen.insert(std::string(exercise.Kind) + FieldsJson(exercise.Given)).second)
          << kind << " variant " << exercise.Seed;
      // Each variant is its seed's exercise, set again the same from its number.
      EXPECT_EQ(ExerciseJson(*MakeExercise(exercise.Kind, exercise.Seed)), ExerciseJson(exercise));
      EXPECT_TRUE(seeds.insert(exercise.Seed).second);
    }
  }
}

TEST(Exercises, ASheetHoldsEveryVariantAndThenTheKey) {
  std::vector<Exercise> exercises;
  for (std::uint64_t seed = 17; seed < 20; ++seed)
    exercises.push_back(*MakeExercise("hamming", seed));
  for (const bool markdown : {false, true}) {
    const std::string sheet = ExerciseSheet(exercises, markdown);
    const std::size_t key = sheet.find("Ответы");
    ASSERT_NE(key, std::string::npos);
    for (const Exercise& exercise : exercises) {
      const std::size_t text = sheet.find(*exercise.Given.Word);
      EXPECT_LT(text, key);
      EXPECT_NE(sheet.find(*exercise.Answer.Data, key), std::string::npos);
    }
    EXPECT_NE(sheet.find("Вариант 19"), std::string::npos);
    EXPECT_EQ(sheet.rfind("# ", 0) == 0, markdown);
  }
}

}  // namespace
}  // namespace torival

namespace torival {
namespace {

TEST(ExerciseView, TypedAnswersAreReadAsALearnerTypesThem) {
  Exercise encode;
  encode.Answer.Halves = std::vector<float>{1.0F, -1.0F, 1.0F / 3.0F, 0.0F, -1.0F / 3.0F, 0.5F};
  struct Case {
    const char* Typed;
    std::vector<float> Read;
  };
  const Case cases[] = {
      {"+1 −1 | 1/3 0 -1/3 0,5", {1.0F, -1.0F, 1.0F / 3.0F, 0.0F, -1.0F / 3.0F, 0.5F}},
      {"1, -1; 0.33 0 −0.33 0.5", {1.0F, -1.0F, 0.33F, 0.0F, -0.33F, 0.5F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(*ReadAnswer(encode, std::vector<std::string>{c.Typed}).Halves, c.Read) << c.Typed;
  }
  EXPECT_TRUE(
      CheckExercise(encode, ReadAnswer(encode, std::vector<std::string>{cases[1].Typed})).Correct);

  Exercise multiply;
  multiply.Answer.Positions = std::vector<int>{3, 7};
  EXPECT_EQ(*ReadAnswer(multiply, std::vector<std::string>{"3,7"}).Positions,
            (std::vector<int>{3, 7}));
  Exercise scramble;
  scramble.Answer.Digits = "0110";
  EXPECT_EQ(*ReadAnswer(scramble, std::vector<std::string>{"01 10"}).Digits, "0110");

  // What cannot be read is refused with the text that was typed.
  const std::pair<Exercise, std::string> refused[] = {{encode, "+1 x"},   {encode, "1/0"},
                                                      {multiply, "3 0"},  {multiply, "2.5"},
                                                      {scramble, "0120"}, {scramble, "01"}};
  for (const auto& [exercise, typed] : refused) {
    EXPECT_THROW(ReadAnswer(exercise, std::vector<std::string>{typed}), ExerciseAnswerError)
        << typed;
  }
  // What the area lacks is said by the field's caption, not by the answer's key.
  const auto said = [](const Exercise& exercise, std::vector<std::string> typed) {
    try {
      ReadAnswer(exercise, typed);
    } catch (const ExerciseAnswerError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(said(encode, {""}),
            "Заполните поле: Уровни половин бит (+1, −1, 0, 1/3 …), через пробел:");
  EXPECT_EQ(said(scramble, {"01"}), "Цифры результата: ожидается 4, введено 2.");
  const Exercise identify = *MakeExercise("identify", 2);
  EXPECT_EQ(said(identify, {"-1"}), "Выберите ответ: Код:");
  // No positions at all is an answer, and a wrong one.
  EXPECT_EQ(ReadAnswer(multiply, std::vector<std::string>{""}).Positions, std::vector<int>{});
}

TEST(ExerciseView, EveryKindsAreaReadsItsKeyBack) {
  for (const ExerciseKind& kind : ExerciseKinds()) {
    const Exercise exercise = *MakeExercise(kind.Key, 21);
    std::vector<std::string> typed;
    const ExerciseFields& key = exercise.Answer;
    for (const AnswerField& field : AnswerFieldsOf(exercise)) {
      if (field.Key == "halves") {
        std::string levels;
        for (const float level : *key.Halves) levels += std::to_string(level) + " ";
        typed.push_back(levels);
      } else if (field.Key == "code") {
        const std::vector<LineCode>& choices = *exercise.Given.Choices;
        ASSERT_EQ(field.Choices.size(), choices.size());
        typed.push_back(
            std::to_string(std::find(choices.begin(), choices.end(), *key.Code) - choices.begin()));
      } else if (field.Key == "positions") {
        std::string positions;
        for (const int position : *key.Positions) positions += std::to_string(position) + ", ";
        typed.push_back(positions);
      } else if (field.Key == "dc") {
        EXPECT_EQ(field.Input, AnswerInput::Flag);
        typed.push_back(*key.Dc ? "1" : "0");
      } else if (field.Key == "position") {
        typed.push_back(std::to_string(*key.Position));
      } else if (field.Key == "transitions") {
        typed.push_back(std::to_string(*key.Transitions));
      } else if (field.Key == "longestFlat") {
        typed.push_back(std::to_string(*key.LongestFlat));
      } else {
        const std::string& digits = field.Key == "bits"   ? *key.Bits
                                    : field.Key == "data" ? *key.Data
                                                          : *key.Digits;
        typed.push_back(digits);
      }
    }
    EXPECT_TRUE(CheckExercise(exercise, ReadAnswer(exercise, typed)).Correct) << kind.Key;
  }
}

TEST(Exercises, EachCodesRowsAreTheLevelsItsHalvesTake) {
  // Every row must be reachable and nothing off the rows sent, or a drawn answer could not be
  // right; a few hundred random bits reach every level of every code.
  std::uint64_t state = 7;
  std::string bits;
  for (int i = 0; i < 400; ++i) bits += NextRandom(state) % 2 == 0 ? '0' : '1';
  bits += "0000000000000000";
  for (const LineCodeDefinition& kind : LineCodeDefinitions()) {
    const std::vector<float> halves = SignalHalves(bits, kind.Code);
    for (const float level : halves) {
      EXPECT_NE(std::find(kind.LevelRows.begin(), kind.LevelRows.end(), level),
                kind.LevelRows.end())
          << kind.Key << " sends " << level;
    }
    for (const float row : kind.LevelRows) {
      EXPECT_NE(std::find(halves.begin(), halves.end(), row), halves.end())
          << kind.Key << " never sends " << row;
    }
    EXPECT_TRUE(std::is_sorted(kind.LevelRows.rbegin(), kind.LevelRows.rend())) << kind.Key;
  }
}

TEST(LevelGrid, AKeyDrawnByClicksOrTypedChecksRight) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const Exercise exercise = *MakeExercise("encode", seed);
    LevelGrid grid = *LevelGridFor(exercise);
    const std::vector<float>& key = *exercise.Answer.Halves;
    ASSERT_EQ(grid.Columns(), key.size());
    const std::span<const float> rows = DefinitionOf(*exercise.Given.Code).LevelRows;
    for (std::size_t column = 0; column < key.size(); ++column) {
      grid.Choose(column, std::find(rows.begin(), rows.end(), key[column]) - rows.begin());
    }
    const std::string drawn = grid.Text();
    EXPECT_TRUE(CheckExercise(exercise, ReadAnswer(exercise, std::vector<std::string>{drawn})).Correct)
        << seed << ": " << drawn;
    // What the field shows reads back into the same grid.
    LevelGrid read = *LevelGridFor(exercise);
    read.Read(drawn);
    EXPECT_EQ(read.Text(), drawn);
  }
  EXPECT_FALSE(LevelGridFor(*MakeExercise("decode", 1)));
}

TEST(LevelGrid, TheKeyboardMovesTheCursorAndTheLevel) {
  LevelGrid grid(LineCode::Ami, 4);  // rows +1, 0, −1
  struct Case {
    const char* Name;
    GridMove Move;
    std::size_t Cursor;
    const char* Text;
  };
  const Case cases[] = {
      {"up from none takes the top", GridMove::Up, 0, "+1"},
      {"up at the top stays", GridMove::Up, 0, "+1"},
      {"down steps a row", GridMove::Down, 0, "0"},
      {"on", GridMove::On, 1, "0"},
      {"down from none takes the bottom", GridMove::Down, 1, "0 −1"},
      {"last", GridMove::Last, 3, "0 −1"},
      {"on at the end stays", GridMove::On, 3, "0 −1"},
      {"a gap before a level is a question mark", GridMove::Up, 3, "0 −1 | ? +1"},
      {"clear", GridMove::Clear, 3, "0 −1"},
      {"first", GridMove::First, 0, "0 −1"},
      {"back at the start stays", GridMove::Back, 0, "0 −1"},
  };
  for (const Case& c : cases) {
    grid.Move(c.Move);
    EXPECT_EQ(grid.Cursor(), c.Cursor) << c.Name;
    EXPECT_EQ(grid.Text(), c.Text) << c.Name;
  }
  EXPECT_EQ(GridMoveOfKey("ArrowUp"), GridMove::Up);
  EXPECT_EQ(GridMoveOfKey("Backspace"), GridMove::Clear);
  EXPECT_FALSE(GridMoveOfKey("a"));
}

TEST(LevelGrid, APictureShowsTheSignalAndTheWrongHalvesUntilTheyChange) {
  LevelGrid grid(LineCode::Nrz, 4);  // rows +1, −1
  grid.Read("+1 +1 | -1 0.3");  // 0.3 is no level of NRZ's
  GridPicture picture = grid.Picture();
  EXPECT_EQ(picture.RowLabels, (std::vector<std::string>{"+1", "−1"}));
  EXPECT_EQ(picture.ColumnLabels, (std::vector<std::string>{"1", "", "2", ""}));
  EXPECT_EQ(picture.Chosen, (std::vector<std::size_t>{0, 1, 2}));
  using Stroke = std::array<double, 4>;
  EXPECT_EQ(picture.Trace, (std::vector<Stroke>{{0, 0.5, 1, 0.5}, {1, 0.5, 2, 0.5},
                                                {2, 0.5, 2, 1.5}, {2, 1.5, 3, 1.5}}));
  const int wrong[] = {2, 3, 9};
  grid.MarkWrong(wrong);
  EXPECT_EQ(grid.Picture().Wrong, (std::vector<std::size_t>{1, 2}));
  grid.Choose(1, 0);  // the same level again: still wrong
  grid.Choose(2, 0);
  EXPECT_EQ(grid.Picture().Wrong, (std::vector<std::size_t>{1}));
  EXPECT_EQ(grid.Cursor(), 2U);
  // A half left out is named when the answer is read.
  const Exercise exercise = *MakeExercise("encode", 3);
  try {
    ReadAnswer(exercise, std::vector<std::string>{"+1 ? | -1"});
    ADD_FAILURE() << "a gap was read";
  } catch (const ExerciseAnswerError& error) {
    EXPECT_STREQ(error.what(), "У половины бита 2 не выбран уровень.");
  }
}

TEST(ExerciseView, TheSittingCountsWhatWasSolvedBeforeItsSolution) {
  ExerciseSitting sitting;
  EXPECT_EQ(sitting.CountText(), "Решено: 0 из 0");
  EXPECT_EQ(sitting.Start("spelling", 1, {}), nullptr);
  const Exercise& first = *sitting.Start("hamming", 4, {});
  const std::string right = std::to_string(*first.Answer.Position);
  std::string wrongData = *first.Answer.Data;
  wrongData[0] = wrongData[0] == '0' ? '1' : '0';
  const ExerciseCheck wrong = sitting.Check(std::vector<std::string>{right, wrongData});
  EXPECT_FALSE(wrong.Correct);
  EXPECT_NE(CheckText(wrong).find("позиции 1"), std::string::npos) << CheckText(wrong);
  EXPECT_EQ(sitting.CountText(), "Решено: 0 из 1");
  EXPECT_EQ(CheckText(sitting.Check(std::vector<std::string>{right, *first.Answer.Data})),
            "Верно!");
  EXPECT_EQ(sitting.CountText(), "Решено: 1 из 1");
  sitting.Check(std::vector<std::string>{right, *first.Answer.Data});
  EXPECT_EQ(sitting.CountText(), "Решено: 1 из 1");
  // A right answer after the solution was shown counts as tried, not solved.
  const Exercise& second = *sitting.Start("hamming", 5, {});
  sitting.ShowSolution();
  EXPECT_NE(SolutionText(second).find(*second.Answer.Data), std::string::npos);
  sitting.Check(
      std::vector<std::string>{std::to_string(*second.Answer.Position), *second.Answer.Data});
  EXPECT_EQ(sitting.CountText(), "Решено: 1 из 2");
}

}  // namespace
}  // namespace torival
