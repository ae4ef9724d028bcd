#pragma once

// A class's test, from the roster to the marks. A test is a list of questions (kinds with
// counts, the conventions and the codes they may use); each learner of a roster gets their own,
// drawn from the teacher's secret: a question's seed is a keyed hash of the secret, the test,
// the learner's id and the question's place, so that nothing a learner holds (a sheet, a test
// file, the test's identity) gives a key away. Answers come back as the answer files the window
// and the page write or as a table typed from paper, and are marked by the exercises' own checks.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Exercises.h"

namespace torival {

/** A test, a roster or answers that cannot be taken; the text says which line and why. */
class TestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/** One kind a test asks, and how many of it. */
struct TestPart {
  std::string_view Kind;
  int Count = 1;
};

/** What a test asks and what its questions are set by. */
struct TestPlan {
  std::vector<TestPart> Parts;
  Conventions Rules;
  std::vector<LineCode> Codes;  ///< the codes its line-code questions draw from
};

/** The most questions of one kind a test asks. */
inline constexpr int LargestTestPart = 10;
/** The most learners one roster holds. */
inline constexpr std::size_t LargestRoster = 5000;

/** A test as torival-cli's --test writes it: "all" (one of every kind), or kinds with counts,
 *  "encode:2,hamming,identify". The codes default to those a test drew before the later codes
 *  came (OnlyWhereNamed). Throws TestError. */
TestPlan ReadTestPlan(std::string_view written);

/** The codes of a list of keys, "nrz,ami,cmi"; throws TestError for an unknown one. */
std::vector<LineCode> ReadCodeList(std::string_view list);

/** A plan as one line, its kinds, counts, conventions and codes, the same for the same test
 *  however it was written. */
std::string PlanText(const TestPlan& plan);

/** One learner of a roster. */
struct Learner {
  std::string Id;
  std::string Name;
  std::string Group;
};

/** Who a sheet or a test is for, as its head says it: «Анна Петрова, группа ИКТ-21, id s1»,
 *  leaving out what the roster does not give. */
std::string LearnerLine(const Learner& who);

/** A box's caption on paper: the answer area's, with how a flag is written there. */
std::string BoxCaption(const ExerciseFieldKind& field);

/** A roster: CSV in UTF-8 (a BOM allowed; commas or semicolons), a header with `id` and
 *  optionally `name` and `group`. Throws TestError naming the line of a missing id column, an
 *  empty id or one given twice. */
std::vector<Learner> ReadRoster(std::string_view csv);

/** One learner's questions. */
struct LearnerTest {
  Learner Who;
  std::vector<Exercise> Questions;  ///< in the plan's order, numbered from 1
};

/** A class's test. */
struct ClassTest {
  std::string Identity;  ///< ties answer files to the test, and tells nothing of the secret
  TestPlan Plan;
  std::vector<LearnerTest> Learners;
};

/**
 * Every learner's questions. Within a learner's test no two questions are alike; across the
 * class a question of a kind repeats only where the kind has too few, taken in the roster's
 * order (so that a learner added at the end changes nobody else's test). Throws TestError for
 * an empty secret or roster.
 */
ClassTest MakeClassTest(const TestPlan& plan, std::span<const Learner> roster,
                        std::string_view secret);

/** The test as torival-cli's JSON gives it: {"test": {"identity", "plan", "learners": [{"id",
 *  "name", "group", "questions": [{"number", "kind", "text", "given"}]}]}}, with each question's
 *  "answer" too for the teacher's key. */
std::string ClassTestJson(const ClassTest& test, bool key);

/** The learners' sheets, or the teacher's key, in Markdown: a learner each, the questions
 *  numbered, a box for each answer (or the key's answers). */
std::string ClassTestMarkdown(const ClassTest& test, bool key);

/** The file extension of a test for the screen, and of an answer file. */
inline constexpr std::string_view TestFileExtension = ".torival-test";
inline constexpr std::string_view AnswerFileExtension = ".torival-answers";
/** The extension of the window's kept test being sat. */
inline constexpr std::string_view SittingSuffix = ".torival-sitting";

/** A test file: the questions of the given learners, without their keys or anything a key
 *  follows from. */
std::string TestFileText(const ClassTest& test);

/** Bytes as base64 (RFC 4648), or with `url` as base64url without padding. */
std::string Base64Of(std::string_view bytes, bool url);

/** The longest link a test is sent by: mail and chat programs cut longer ones (the page's own
 *  session links keep to the same). */
inline constexpr std::size_t LargestTestLink = 32 * 1024;

/** A link that opens one learner's test on the page at `page` (its address), in `language`:
 *  the test file deflated and base64url-encoded in the fragment, which no browser sends to a
 *  server ("#test=…&lang=ru"); none when it would be longer than LargestTestLink. */
std::optional<std::string> TestLink(const ClassTest& test, const LearnerTest& learner,
                                    std::string_view page, std::string_view language);

/** Every learner's link as CSV: id, name, group and link. Throws TestError for a test too long
 *  for a link. */
std::string TestLinksCsv(const ClassTest& test, std::string_view page, std::string_view language);

/** A test as a learner opens it: its identity and the learners' questions, each with what it
 *  gives and the shape of what it asks, its key's values unknown. */
struct OpenedTest {
  std::string Identity;
  std::vector<LearnerTest> Learners;
};

/** Reads a test file; throws TestError. */
OpenedTest ReadTestFile(std::string_view text);

/** The answers a learner hands in, as typed, one text per asked field of each question. */
struct HandedIn {
  std::string Identity;
  std::string Learner;
  struct Question {
    int Number = 0;
    std::string Given;  ///< the question's given fields as JSON, to tell it was this question
    /** The texts typed, each by its field's JSON name; from paper without names, in the order
     *  of the question's boxes. */
    std::vector<std::pair<std::string, std::string>> Typed;
  };
  std::vector<Question> Questions;
  std::string Source;  ///< the file it came from, for the marks' reasons
};

/** An answer file of a learner's test and typed answers: JSON, written through the core so that
 *  both editions write the same. */
std::string AnswerFileText(const OpenedTest& test, const LearnerTest& learner,
                           const std::vector<std::vector<std::string>>& typed);

/** Reads an answer file; throws TestError. */
HandedIn ReadAnswerFile(std::string_view text, std::string source);

/** Answers typed from paper: CSV `id,number,answer`, a question's fields in its cell in the
 *  order of its boxes, parted by semicolons. Throws TestError naming the line. */
std::vector<HandedIn> ReadPaperAnswers(std::string_view csv, std::string source);

/** One question marked. */
struct QuestionMark {
  int Number = 0;
  std::string_view Kind;
  bool Answered = false;
  ExerciseCheck Check;
};

/** One learner's marks. */
struct LearnerMarks {
  Learner Who;
  int Score = 0;
  int OutOf = 0;
  bool HandedIn = false;
  std::vector<QuestionMark> Questions;
};

/** A class marked, and what was said of answers that belong to no learner or no question. */
struct ClassMarks {
  std::vector<LearnerMarks> Learners;
  std::vector<std::string> Notices;
};

/** Marks every learner of the test by the answers handed in: an unanswered question is wrong;
 *  answers of another test, of a learner not on the roster, or to a question that is not the
 *  one the test gives are said, not marked. */
ClassMarks MarkClass(const ClassTest& test, std::span<const HandedIn> answers);

/** The marks as JSON: {"grades": [{"id", "name", "score", "outOf", "questions": [{"number",
 *  "kind", "correct", "wrong", "why"}]}], "summary": {"learners", "mean", "byKind": {kind:
 *  {"asked", "right"}}}}. */
std::string MarksJson(const ClassMarks& marks);

/** The marks as CSV: a row per learner, a column per question. */
std::string MarksCsv(const ClassMarks& marks);

/** How many of a kind were asked and answered right across a class, and how often each
 *  position was wrong, for the summary's chart. */
struct KindSummary {
  std::string_view Kind;
  int Asked = 0;
  int Right = 0;
  std::vector<int> WrongAt;  ///< WrongAt[p - 1]: answers wrong at position p
};
std::vector<KindSummary> SummaryByKind(const ClassMarks& marks);

}  // namespace torival
