// The exercises as a Moodle question bank: every cloze sub-question in Moodle's own syntax with
// the tool's key as its right answer, special characters escaped so that they survive, and the
// XML's categories, names and identities in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "recalc/MoodleQuiz.h"
#include "tool/LmsRecord.h"
#include "tool/PropertiesTable.h"

namespace torival {
namespace {

TEST(MoodleQuiz, SpecialCharactersSurviveTheClozeEscaping) {
  struct Case {
    const char* Text;
    const char* Escaped;
  };
  const Case cases[] = {
      {"0110", "0110"},
      {"a}b", "a\\}b"},
      {"#1", "\\#1"},
      {"x~y", "x\\~y"},
      {"7/4", "7\\/4"},
      {"\"q\"", "\\\"q\\\""},
      {"a\\b", "a\\\\b"},
      {"{}", "{\\}"},
      {"«Код 4B/5B»", "«Код 4B\\/5B»"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClozeEscaped(c.Text), c.Escaped) << c.Text;
  EXPECT_EQ(CategoryPart("Код Хэмминга 7/4"), "Код Хэмминга 7//4");
}

/** A sub-question's right answer as written, its escapes undone. */
std::string RightAnswer(const std::string& sub, std::string& type) {
  static const std::regex Syntax(R"(^\{1:(NUMERICAL|SHORTANSWER|MULTICHOICE):(.*)\}$)");
  std::smatch match;
  if (!std::regex_match(sub, match, Syntax)) return "<no sub-question>";
  type = match[1];
  const std::string answers = match[2];
  // The answers part by unescaped "~"; the right one starts with "=".
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (answers[i] == '\\' && i + 1 < answers.size()) {
      parts.back() += answers[++i];
    } else if (answers[i] == '~') {
      parts.emplace_back();
    } else {
      parts.back() += answers[i];
    }
  }
  for (const std::string& part : parts) {
    if (part.starts_with("=")) {
      std::string right = part.substr(1);
      if (type == "NUMERICAL") right = right.substr(0, right.rfind(':'));
      return right;
    }
  }
  return "<no right answer>";
}

TEST(MoodleQuiz, EverySubQuestionIsMoodlesSyntaxAndItsRightAnswerIsTheKey) {
  for (const ExerciseKind& kind : ExerciseKinds()) {
    if (kind.Key == "identify") continue;  // a multiple choice of its own
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      const Exercise exercise = *MakeExercise(kind.Key, seed, ExerciseSetting{{}, AllLineCodes()});
      const std::vector<std::string> subs = ClozeAnswers(exercise);
      // Read back as a learner's answer in the area's order: a level per half bit, a field each.
      std::vector<std::string> rights;
      for (const std::string& sub : subs) {
        std::string type;
        rights.push_back(RightAnswer(sub, type));
        EXPECT_NE(rights.back().front(), '<') << sub;
      }
      GivenAnswer read;
      std::size_t at = 0;
      for (const ExerciseFieldKind* field : AskedFields(exercise.Answer)) {
        std::string typed;
        const std::size_t count = field->Shape == FieldShape::Levels ? exercise.Answer.Halves->size() : 1;
        for (std::size_t i = 0; i < count; ++i) typed += (i > 0 ? " " : "") + rights.at(at++);
        ReadTypedField(*field, typed, exercise.Given, read.Fields);
      }
      EXPECT_EQ(at, subs.size());
      EXPECT_TRUE(CheckExercise(exercise, read).Correct) << ExerciseJson(exercise);
    }
  }
}

TEST(MoodleQuiz, TheBankHasItsCategoriesNamesAndIdentities) {
  const std::vector<Exercise> sheet = SheetExercises("", 17, 16);
  const std::vector<BankQuestion> bank = SheetBank(sheet, "https://lab.example/torival/");
  const std::string xml = MoodleXml(bank, {});
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n", 0), 0U);
  std::set<std::string> ids;
  for (const BankQuestion& question : bank) {
    EXPECT_TRUE(ids.insert(question.IdNumber).second) << question.IdNumber;
    EXPECT_NE(xml.find("<idnumber>" + question.IdNumber + "</idnumber>"), std::string::npos);
    EXPECT_NE(question.Link.find("#exercise=" + std::string(question.Question->Kind) + "&variant=" +
                                 std::to_string(question.Question->Seed)),
              std::string::npos);
  }
  EXPECT_NE(xml.find("$course$/Ториваль/Код Хэмминга 7//4"), std::string::npos);
  EXPECT_NE(xml.find("<question type=\"multichoice\">"), std::string::npos);
  EXPECT_NE(xml.find("<single>true</single>"), std::string::npos);
  // A test's bank names its questions by learner and number, never by a seed.
  const ClassTest test = MakeClassTest(ReadTestPlan("all"), std::vector<Learner>{{"s1", "Анна", "А"}}, "k");
  const std::string tested = MoodleXml(TestBank(test), {});
  for (const Exercise& question : test.Learners[0].Questions) {
    EXPECT_EQ(tested.find(std::to_string(question.Seed)), std::string::npos);
  }
  EXPECT_EQ(tested.find("#exercise="), std::string::npos);
}

// The page as an LMS's activity: a learner's exercises follow from their LMS id alone, a right
// answer scores only before its solution is seen, the status waits until every one was tried,
// and what is kept between visits comes back whole or not at all.
TEST(LmsRecord, ScoresStatusAndWhatItKeeps) {
  const LmsRecord first("s42");
  EXPECT_EQ(first.Most(), static_cast<int>(ExerciseKinds().size()));
  std::vector<std::uint64_t> variants;
  for (const LmsRecord::Assigned& exercise : first.Exercises()) variants.push_back(exercise.Variant);
  const LmsRecord visitAgain("s42");
  std::vector<std::uint64_t> again;
  for (const LmsRecord::Assigned& exercise : visitAgain.Exercises()) again.push_back(exercise.Variant);
  EXPECT_EQ(variants, again);
  const LmsRecord another("s43");
  std::vector<std::uint64_t> other;
  for (const LmsRecord::Assigned& exercise : another.Exercises()) other.push_back(exercise.Variant);
  EXPECT_NE(variants, other);

  LmsRecord record("s42");
  const std::vector<LmsRecord::Assigned> set = record.Exercises();
  record.Checked(set[0].Kind, set[0].Variant, true, false);
  record.Checked(set[1].Kind, set[1].Variant, true, true);        // its solution was seen
  record.Checked(set[2].Kind, set[2].Variant + 1, true, false);   // not the learner's variant
  EXPECT_EQ(record.Score(), 1);
  EXPECT_EQ(record.Next().Kind, set[1].Kind);
  EXPECT_EQ(record.Status(DefaultMastery), "incomplete");
  for (const LmsRecord::Assigned& exercise : set) record.Checked(exercise.Kind, exercise.Variant, exercise.Kind != set[7].Kind, false);
  EXPECT_EQ(record.Score(), 7);
  EXPECT_EQ(record.Status(DefaultMastery), "passed");
  EXPECT_EQ(record.Status(90), "failed");

  const std::string kept = record.KeptData();
  EXPECT_LE(kept.size(), 4096U);
  LmsRecord restored("s42");
  ASSERT_TRUE(restored.Restore(kept));
  EXPECT_EQ(restored.Score(), 7);
  for (const char* broken : {"", "torival1:", "torival1:ssssssssx", "torival2:ssssssss", "torival1:sssssssss"}) {
    EXPECT_FALSE(restored.Restore(broken)) << broken;
    EXPECT_EQ(restored.Score(), 7);
  }
}

// The properties' table as a spreadsheet takes it from the clipboard: the codes over the columns,
// a row a criterion, and no tab or line break of a cell's own to split it.
TEST(PropertiesTsv, ARowACriterionAColumnASequence) {
  std::array<std::vector<std::string>, 2> cells;
  for (std::size_t k = 0; k < SignalPropertyKinds().size(); ++k) {
    cells[0].push_back(std::to_string(k));
    cells[1].push_back(k == 0 ? "a\tb\nc" : "");
  }
  const std::string tsv = PropertiesTsv(cells, {LineCode::Hdb3, LineCode::Nrz});
  std::vector<std::string> lines;
  for (std::size_t at = 0, next; (next = tsv.find('\n', at)) != std::string::npos; at = next + 1) {
    lines.push_back(tsv.substr(at, next - at));
  }
  ASSERT_EQ(lines.size(), SignalPropertyKinds().size() + 1);
  EXPECT_EQ(lines[0], "\t1: Код HDB3\t2: Потенциальный код NRZ");
  EXPECT_EQ(lines[1], PropertyCaption(SignalPropertyKinds()[0]) + "\t0\ta b c");
  for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
}

}  // namespace
}  // namespace torival
