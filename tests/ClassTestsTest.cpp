#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/ClassTests.h"
#include "recalc/Keyed.h"
#include "tool/ExerciseView.h"
#include "tool/TestSitting.h"

namespace torival {
namespace {

TEST(Keyed, DigestsAreTheStandardsOwn) {
  struct Case {
    const char* Name;
    std::string Digest;
    std::string Expected;
  };
  const std::string longKey(131, '\xaa');
  const Case cases[] = {
      {"SHA-256 of nothing", HexOf(Sha256(""), 32),
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"SHA-256 of abc", HexOf(Sha256("abc"), 32),
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"SHA-256 of two blocks",
       HexOf(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), 32),
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"SHA-256 of 64 bytes, padded into a second block", HexOf(Sha256(std::string(64, 'a')), 32),
       "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {"HMAC, RFC 4231 case 2", HexOf(HmacSha256("Jefe", "what do ya want for nothing?"), 32),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"HMAC, RFC 4231 case 6: a key longer than a block",
       HexOf(HmacSha256(longKey, "Test Using Larger Than Block-Size Key - Hash Key First"), 32),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Digest, c.Expected) << c.Name;
}

TEST(ClassTests, APlanIsReadAsWrittenAndRefusedSayingWhy) {
  const TestPlan all = ReadTestPlan(" all ");
  EXPECT_EQ(all.Parts.size(), ExerciseKinds().size());
  // The codes that came after tests were handed out are drawn only where a plan names them, so
  // that a test made again from its secret asks what it asked.
  EXPECT_EQ(all.Codes, std::vector<LineCode>(AllLineCodes().begin(), AllLineCodes().begin() + 15));
  const TestPlan some = ReadTestPlan("encode:2, hamming,identify");
  ASSERT_EQ(some.Parts.size(), 3U);
  EXPECT_EQ(some.Parts[0].Kind, "encode");
  EXPECT_EQ(some.Parts[0].Count, 2);
  EXPECT_EQ(some.Parts[1].Count, 1);
  struct Refused {
    const char* Spec;
    const char* Says;
  };
  for (const Refused& r : {Refused{"", "не задан"}, Refused{"encode:0", "от 1 до 10"},
                           Refused{"encode:11", "от 1 до 10"}, Refused{"encode:x", "«encode:x»"},
                           Refused{"spelling", "«spelling»"},
                           Refused{"encode,encode:2", "дважды"}}) {
    try {
      ReadTestPlan(r.Spec);
      ADD_FAILURE() << r.Spec;
    } catch (const TestError& error) {
      EXPECT_NE(std::string(error.what()).find(r.Says), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(ReadCodeList("cmi, nrz,cmi").size(), 2U);
  EXPECT_THROW(ReadCodeList("nrz,morse"), TestError);
}

TEST(ClassTests, ARosterIsReadAsSpreadsheetsWriteItAndRefusedNamingTheLine) {
  const std::vector<Learner> roster = ReadRoster(
      "\xEF\xBB\xBFName;ID;Group\r\n\"Петрова, Анна\";s1;ИКТ-21\r\n\r\n\"Иванов \"\"Ваня\"\"\";s2;ИКТ-22\r\n");
  ASSERT_EQ(roster.size(), 2U);
  EXPECT_EQ(roster[0].Name, "Петрова, Анна");
  EXPECT_EQ(roster[0].Id, "s1");
  EXPECT_EQ(roster[1].Name, "Иванов \"Ваня\"");
  EXPECT_EQ(roster[1].Group, "ИКТ-22");
  EXPECT_EQ(ReadRoster("id\ns9\n").front().Name, "");
  struct Refused {
    const char* Csv;
    const char* Says;
  };
  for (const Refused& r : {Refused{"name,group\nАнна,1\n", "Строка 1 списка учащихся: нет столбца id"},
                           Refused{"id,name\ns1,Анна\n,Борис\n", "Строка 3 списка учащихся: пустой id"},
                           Refused{"id,name\ns1,Анна\ns2,Борис\ns1,Вера\n",
                                   "Строка 4 списка учащихся: id «s1» уже был в строке 2"},
                           Refused{"id\n", "нет ни одной строки"}, Refused{"", "нет ни одной строки"},
                           // Saved by a spreadsheet in Windows-1251.
                           Refused{"id,name\ns1,\xcf\xe5\xf2\xf0\xee\xe2\n", "Строка 2 списка учащихся не в UTF-8"}}) {
    try {
      ReadRoster(r.Csv);
      ADD_FAILURE() << r.Csv;
    } catch (const TestError& error) {
      EXPECT_NE(std::string(error.what()).find(r.Says), std::string::npos) << error.what();
    }
  }
}

std::vector<Learner> Class(int size) {
  std::vector<Learner> roster;
  for (int i = 1; i <= size; ++i) {
    const std::string number = std::to_string(i);
    roster.push_back({std::string("s").append(number), std::string("Учащийся ").append(number), i % 3 == 0 ? "Б" : "А"});
  }
  return roster;
}

TEST(ClassTests, EachLearnersQuestionsFollowFromTheSecretAndDifferAcrossTheClass) {
  const TestPlan plan = ReadTestPlan("all");
  const std::vector<Learner> roster = Class(75);
  const ClassTest test = MakeClassTest(plan, roster, "осенний секрет");
  ASSERT_EQ(test.Learners.size(), 75U);
  // The same inputs give the same test; another secret another one.
  EXPECT_EQ(ClassTestJson(test, true), ClassTestJson(MakeClassTest(plan, roster, "осенний секрет"), true));
  const ClassTest other = MakeClassTest(plan, roster, "весенний секрет");
  EXPECT_NE(other.Identity, test.Identity);
  EXPECT_NE(ClassTestJson(other, false), ClassTestJson(test, false));
  // A learner added at the end changes nobody else's questions.
  std::vector<Learner> more = roster;
  more.push_back({"s76", "Новый", "А"});
  const ClassTest grown = MakeClassTest(plan, more, "осенний секрет");
  for (std::size_t i = 0; i < roster.size(); ++i) {
    for (std::size_t q = 0; q < test.Learners[i].Questions.size(); ++q) {
      EXPECT_EQ(ExerciseJson(grown.Learners[i].Questions[q]), ExerciseJson(test.Learners[i].Questions[q]));
    }
  }
  // No question repeats in the class: every kind has room for 75.
  std::set<std::string> seen;
  std::set<std::string_view> kinds;
  for (const LearnerTest& learner : test.Learners) {
    ASSERT_EQ(learner.Questions.size(), ExerciseKinds().size());
    for (const Exercise& question : learner.Questions) {
      kinds.insert(question.Kind);
      EXPECT_TRUE(seen.insert(std::string(question.Kind) + FieldsJson(question.Given)).second)
          << learner.Who.Id << " " << question.Text;
    }
  }
  EXPECT_EQ(kinds.size(), ExerciseKinds().size());
  // The textbooks' codes are drawn too.
  std::set<LineCode> codes;
  for (const LearnerTest& learner : test.Learners) {
    for (const Exercise& question : learner.Questions) {
      if (question.Given.Code) codes.insert(*question.Given.Code);
    }
  }
  for (const LineCode textbook : {LineCode::UnipolarNrz, LineCode::UnipolarRz, LineCode::DifferentialManchester,
                                  LineCode::Pseudoternary, LineCode::Cmi}) {
    EXPECT_TRUE(codes.contains(textbook)) << DefinitionOf(textbook).Key;
  }
}

// The keyed draw is the same in every edition and on every machine: a test made once gives the
// same questions wherever it is marked.
TEST(ClassTests, TheKeyedDrawIsPinned) {
  const ClassTest test = MakeClassTest(ReadTestPlan("hamming"), std::vector<Learner>{{"s1", "", ""}}, "secret");
  EXPECT_EQ(test.Identity, "8f9c8d78c071");
  EXPECT_EQ(*test.Learners[0].Questions[0].Given.Word, "0000110");
}

TEST(ClassTests, AKindWithTooFewRepeatsOnlyAcrossTheClassAndNeverWithinALearner) {
  const ClassTest test = MakeClassTest(ReadTestPlan("hamming:10"), Class(30), "s");
  for (const LearnerTest& learner : test.Learners) {
    std::set<std::string> own;
    for (const Exercise& question : learner.Questions) EXPECT_TRUE(own.insert(*question.Given.Word).second);
  }
}

TEST(ClassTests, NothingALearnerHoldsGivesAKeyAway) {
  const ClassTest test = MakeClassTest(ReadTestPlan("all"), Class(3), "secret");
  const std::string file = TestFileText(test);
  const std::string sheets = ClassTestMarkdown(test, false);
  const std::string learners = ClassTestJson(test, false);
  for (const LearnerTest& learner : test.Learners) {
    for (const Exercise& question : learner.Questions) {
      // The seed would give the key back through --exercise KIND --seed S.
      for (const std::string* held : {&file, &sheets, &learners}) {
        EXPECT_EQ(held->find(std::to_string(question.Seed)), std::string::npos);
      }
    }
  }
  EXPECT_EQ(file.find("\"answer\""), std::string::npos);
  EXPECT_EQ(learners.find("\"answer\""), std::string::npos);
  EXPECT_EQ(file.find("secret"), std::string::npos);
  EXPECT_NE(ClassTestJson(test, true).find("\"answer\""), std::string::npos);
}

/** Each learner's key as a paper sheet asks for it, a row per question. */
std::string PaperKey(const ClassTest& test) {
  std::string csv = "id,number,answer\n";
  for (const LearnerTest& learner : test.Learners) {
    for (std::size_t i = 0; i < learner.Questions.size(); ++i) {
      std::string boxes;
      for (const ExerciseFieldKind* field : AskedFields(learner.Questions[i].Answer)) {
        if (!boxes.empty()) boxes += ';';
        boxes += FieldText(*field, learner.Questions[i].Answer);
      }
      csv += learner.Who.Id + "," + std::to_string(i + 1) + ",\"" + boxes + "\"\n";
    }
  }
  return csv;
}

TEST(ClassTests, AClassIsMarkedFromAnswerFilesAndFromPaper) {
  const ClassTest test = MakeClassTest(ReadTestPlan("all"), Class(6), "secret");
  // Every key, typed as the sheets print it, is right.
  const ClassMarks paper = MarkClass(test, ReadPaperAnswers(PaperKey(test), "paper.csv"));
  for (const LearnerMarks& learner : paper.Learners) {
    EXPECT_EQ(learner.Score, learner.OutOf) << MarksJson(paper);
  }
  EXPECT_TRUE(paper.Notices.empty());

  // Through the screen: a test file opened, answered and handed in.
  const OpenedTest opened = ReadTestFile(TestFileText(test));
  ASSERT_EQ(opened.Learners.size(), test.Learners.size());
  std::vector<HandedIn> files;
  for (std::size_t l = 0; l < opened.Learners.size(); ++l) {
    std::vector<std::vector<std::string>> typed;
    for (const Exercise& question : test.Learners[l].Questions) {
      std::vector<std::string> boxes;
      for (const ExerciseFieldKind* field : AskedFields(question.Answer)) boxes.push_back(FieldText(*field, question.Answer));
      typed.push_back(boxes);
    }
    // The second learner leaves the first question empty.
    if (l == 1) typed[0] = std::vector<std::string>(typed[0].size());
    files.push_back(ReadAnswerFile(AnswerFileText(opened, opened.Learners[l], typed), "a" + std::to_string(l)));
  }
  files.pop_back();  // the last hands nothing in
  const ClassMarks screen = MarkClass(test, files);
  EXPECT_EQ(screen.Learners[0].Score, screen.Learners[0].OutOf);
  EXPECT_EQ(screen.Learners[1].Score, screen.Learners[1].OutOf - 1);
  EXPECT_FALSE(screen.Learners[5].HandedIn);
  EXPECT_EQ(screen.Learners[5].Score, 0);
  EXPECT_EQ(screen.Learners[5].Questions.front().Check.Why, "Нет ответа.");

  const nlohmann::json json = nlohmann::json::parse(MarksJson(screen));
  EXPECT_EQ(json["grades"].size(), 6U);
  EXPECT_EQ(json["grades"][0]["score"], json["grades"][0]["outOf"]);
  EXPECT_EQ(json["summary"]["learners"], 6);
  EXPECT_EQ(json["summary"]["byKind"]["encode"]["asked"], 6);
  const std::string csv = MarksCsv(screen);
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "id,name,group,score,outOf,q1,q2,q3,q4,q5,q6,q7,q8");
}

TEST(ClassTests, PaperAnswersInEveryPrintedFormAndWhatIsNotMarked) {
  TestPlan plan = ReadTestPlan("encode,identify,multiply");
  plan.Codes = {LineCode::TwoB1Q};
  const ClassTest test = MakeClassTest(plan, Class(1), "k");
  const std::vector<Exercise>& q = test.Learners[0].Questions;
  // Levels with a plain minus and decimal commas, positions by blanks, a code by its English
  // name.
  std::string levels;
  for (const float level : *q[0].Answer.Halves) {
    levels += (level < 0 ? "-" : "") + std::string(std::fabs(level) < 0.5F ? "0,33" : "1") + " ";
  }
  std::string positions;
  for (const int at : *q[2].Answer.Positions) positions += std::to_string(at) + " ";
  const std::string csv = "id,number,answer\ns1,1,\"" + levels + "\"\ns1,2,2B1Q\ns1,3," + positions + "\n";
  const ClassMarks right = MarkClass(test, ReadPaperAnswers(csv, "p.csv"));
  EXPECT_EQ(right.Learners[0].Score, 3) << MarksJson(right);

  // A wrong length and a repeated position are marked wrong with their reason, not refused.
  const std::string wrong = "id,number,answer\ns1,1,+1 -1\ns1,3,\"" + positions +
                            std::to_string(q[2].Answer.Positions->front()) + "\"\n";
  const ClassMarks marked = MarkClass(test, ReadPaperAnswers(wrong, "p.csv"));
  EXPECT_EQ(marked.Learners[0].Score, 0);
  EXPECT_NE(marked.Learners[0].Questions[0].Check.Why.find("а дано 2"), std::string::npos);
  EXPECT_NE(marked.Learners[0].Questions[2].Check.Why.find("дважды"), std::string::npos);

  // Answers of another test, another learner or another question are said, not marked.
  const OpenedTest opened = ReadTestFile(TestFileText(test));
  std::string file = AnswerFileText(opened, opened.Learners[0], {});
  const std::string elsewhere = "{\"torivalAnswers\":1,\"identity\":\"0000\",\"learner\":\"s1\",\"questions\":[]}";
  const std::string stranger = "{\"torivalAnswers\":1,\"identity\":\"" + test.Identity +
                               "\",\"learner\":\"x9\",\"questions\":[]}";
  const std::string changed = "{\"torivalAnswers\":1,\"identity\":\"" + test.Identity +
                              "\",\"learner\":\"s1\",\"questions\":[{\"number\":1,\"given\":{\"bits\":\"1\"},\"typed\":[]}]}";
  const std::vector<HandedIn> handed = {ReadAnswerFile(elsewhere, "e"), ReadAnswerFile(stranger, "x"),
                                        ReadAnswerFile(changed, "c")};
  const ClassMarks said = MarkClass(test, handed);
  ASSERT_EQ(said.Notices.size(), 3U) << MarksJson(said);
  EXPECT_NE(said.Notices[0].find("другому тесту"), std::string::npos);
  EXPECT_NE(said.Notices[1].find("«x9» нет в списке"), std::string::npos);
  EXPECT_NE(said.Notices[2].find("задание 1"), std::string::npos);
  EXPECT_THROW(ReadAnswerFile("{}", "f"), TestError);
  EXPECT_THROW(ReadPaperAnswers("id,answer\ns1,1\n", "p"), TestError);
  EXPECT_THROW(ReadPaperAnswers("id,number,answer\ns1,x,1\n", "p"), TestError);
  EXPECT_THROW(ReadTestFile("{\"torivalTest\":1}"), TestError);
}

TEST(ExerciseFields, EveryKeyWrittenAsASheetWritesItReadsBackAsTheKey) {
  for (const ExerciseKind& kind : ExerciseKinds()) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      const Exercise exercise = *MakeExercise(kind.Key, seed, ExerciseSetting{{}, AllLineCodes()});
      GivenAnswer typed;
      for (const ExerciseFieldKind* field : AskedFields(exercise.Answer)) {
        ReadTypedField(*field, FieldText(*field, exercise.Answer), exercise.Given, typed.Fields);
      }
      EXPECT_TRUE(CheckExercise(exercise, typed).Correct) << ExerciseJson(exercise);
    }
  }
}

/** A link's test file: base64url, then deflate's stored blocks, read back. */
std::string LinkedFile(const std::string& link) {
  const std::string encoded = link.substr(link.find("#test=") + 6, link.find("&lang=") - link.find("#test=") - 6);
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : encoded) {
    bits = (bits << 6) | static_cast<std::uint32_t>(digits.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  std::string file;
  for (std::size_t at = 0; at < bytes.size();) {
    const bool last = (bytes[at] & 1) != 0;
    const std::size_t length = static_cast<unsigned char>(bytes[at + 1]) | (static_cast<unsigned char>(bytes[at + 2]) << 8);
    file += bytes.substr(at + 5, length);
    at += 5 + length;
    if (last) break;
  }
  return file;
}

TEST(ClassTests, EachLearnersLinkOpensTheirOwnTestOnThePage) {
  const ClassTest test = MakeClassTest(ReadTestPlan("all"), Class(2), "k");
  const std::optional<std::string> link = TestLink(test, test.Learners[1], "https://lab.example/torival/#old", "en");
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->rfind("https://lab.example/torival/#test=", 0), 0U);
  EXPECT_TRUE(link->ends_with("&lang=en"));
  const OpenedTest opened = ReadTestFile(LinkedFile(*link));
  ASSERT_EQ(opened.Learners.size(), 1U);
  EXPECT_EQ(opened.Learners[0].Who.Id, "s2");
  EXPECT_EQ(opened.Identity, test.Identity);
  EXPECT_LE(link->size(), LargestTestLink + 64);
  const std::string csv = TestLinksCsv(test, "https://lab.example/torival/", "ru");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "id,name,group,link");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
  // A test too long for any link is refused, naming the learner.
  const ClassTest long_ = MakeClassTest(ReadTestPlan("encode:10,decode:10,identify:10,property:10"), Class(1), "k");
  EXPECT_THROW(TestLinksCsv(long_, "https://lab.example/", "ru"), TestError);
}

TEST(TestSitting, EveryAnswerIsKeptAsTypedThroughItsStateAndHandedInWhole) {
  const ClassTest test = MakeClassTest(ReadTestPlan("encode,identify,hamming"), Class(3), "secret");
  TestSitting sitting;
  sitting.Open(TestFileText(test));
  EXPECT_EQ(sitting.Learner(), nullptr);
  EXPECT_EQ(sitting.LearnerChoices()[1], "Учащийся 2, А (s2)");
  sitting.ChooseLearner(1);
  ASSERT_EQ(sitting.Count(), 3U);
  // The key as the area gives it: the signal typed, the code by its place, two typed fields.
  const std::vector<Exercise>& key = test.Learners[1].Questions;
  sitting.Keep({HalfLevelsText(*key[0].Answer.Halves)});
  EXPECT_NE(sitting.Grid(), nullptr);
  sitting.Go(1);
  const std::vector<LineCode>& choices = *key[1].Given.Choices;
  const auto place = std::find(choices.begin(), choices.end(), *key[1].Answer.Code) - choices.begin();
  sitting.Keep({std::to_string(place)});
  sitting.Go(2);
  EXPECT_EQ(sitting.Grid(), nullptr);
  sitting.Keep({std::to_string(*key[2].Answer.Position), "  "});
  EXPECT_EQ(sitting.ProgressText(), "Задание 3 из 3 · отвечено 3");

  // A reload takes everything back, to the question shown.
  TestSitting reloaded;
  ASSERT_TRUE(reloaded.RestoreState(sitting.StateText()));
  EXPECT_EQ(reloaded.At(), 2U);
  EXPECT_EQ(reloaded.Typed(0), sitting.Typed(0));
  EXPECT_EQ(reloaded.Typed(2), sitting.Typed(2));
  EXPECT_EQ(reloaded.AnswerFile(), sitting.AnswerFile());
  // A state that does not read changes nothing.
  for (const char* broken : {"", "{", "{\"torivalSitting\":2}", "{\"torivalSitting\":1,\"test\":\"{}\"}"}) {
    EXPECT_FALSE(reloaded.RestoreState(broken)) << broken;
    EXPECT_EQ(reloaded.At(), 2U);
  }

  // Handed in: two right, the Hamming data left out and so wrong.
  const ClassMarks marks =
      MarkClass(test, std::vector<HandedIn>{ReadAnswerFile(sitting.AnswerFile(), sitting.AnswerFileName())});
  EXPECT_EQ(sitting.AnswerFileName(), "s2.torival-answers");
  EXPECT_EQ(marks.Learners[1].Score, 2) << MarksJson(marks);
  EXPECT_FALSE(marks.Learners[1].Questions[2].Check.Correct);

  // A file of one learner is theirs at once.
  TestSitting alone;
  ClassTest one = test;
  one.Learners.resize(1);
  alone.Open(TestFileText(one));
  ASSERT_NE(alone.Learner(), nullptr);
  EXPECT_EQ(alone.Learner()->Who.Id, "s1");
  EXPECT_THROW(alone.Open("{}"), TestError);
  EXPECT_EQ(alone.Learner()->Who.Id, "s1");
}

}  // namespace
}  // namespace torival
