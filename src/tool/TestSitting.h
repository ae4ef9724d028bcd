#pragma once

// A class's test as a learner sits it in «Задания», in both editions: the test file opened, who
// the learner is, the question shown and every answer as it was typed. Its whole state is one
// text the editions keep at every change (a file beside the remembered session, the page's
// storage), so that a reload, a crash or a closed window loses nothing. There is no key in it:
// a test's answers are marked by the teacher, never on the learner's screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recalc/ClassTests.h"
#include "tool/LevelGrid.h"

namespace torival {

class TestSitting {
 public:
  /** Opens a test file, a learner's answers empty; throws TestError, having changed nothing. A
   *  file of one learner is theirs at once. */
  void Open(std::string_view testFile);
  /** The test is put away: the practice's own controls come back. */
  void Close();
  bool IsOpen() const { return Opened.has_value(); }

  /** The learners to choose from, as «Анна Петрова, ИКТ-21 (s1)». */
  std::vector<std::string> LearnerChoices() const;
  void ChooseLearner(std::size_t index);
  /** The learner sitting it; none until chosen. */
  const LearnerTest* Learner() const;

  std::size_t Count() const;
  std::size_t At() const { return Shown; }
  void Go(std::size_t question);
  const Exercise& Question() const;
  /** Where the shown question's signal is drawn, if it asks for one. */
  LevelGrid* Grid() { return Drawn ? &*Drawn : nullptr; }

  /** What was typed for a question, one text per field of its answer area; empty texts for
   *  one not yet answered. */
  const std::vector<std::string>& Typed(std::size_t question) const;
  /** Keeps what is typed for the shown question, as the area gives it (a choice by its place
   *  from 0, a flag "1" or "0"). */
  void Keep(std::vector<std::string> typed);

  /** «Задание 3 из 8 · отвечено 5». */
  std::string ProgressText() const;
  /** «Тест fee153785a30 · Анна Петрова, группа ИКТ-21». */
  std::string TitleText() const;

  /** The answers to hand in, as an answer file's text. */
  std::string AnswerFile() const;
  /** The answer file's name: the learner's id and the answers' extension. */
  std::string AnswerFileName() const;

  /** Everything the sitting holds, to keep; RestoreState takes it back. */
  std::string StateText() const;
  /** Takes back a kept state; false, changing nothing, when it does not read. */
  bool RestoreState(std::string_view state);

 private:
  void ShowQuestion();

  std::string File;
  std::optional<OpenedTest> Opened;
  std::optional<std::size_t> Chosen;
  std::size_t Shown = 0;
  std::vector<std::vector<std::string>> Answers;
  std::optional<LevelGrid> Drawn;
};

}  // namespace torival
