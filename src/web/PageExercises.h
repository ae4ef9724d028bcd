#pragma once

// «Задания» on the page's own thread: the kinds to choose from, and one sitting's exercises, their
// answer areas, checks, count and solutions, as the application layer gives them.

#include <emscripten/val.h>

#include <string>

#include "tool/ExerciseView.h"
#include "tool/LmsRecord.h"
#include "tool/TestSitting.h"

namespace torival::web {

using emscripten::val;

/** The chooser's rows: [{key, name}], «Любое» first. */
val ExerciseKindList();

/** A printable sheet of `count` variants of a kind from `first` on, and their key. */
/** A sheet as the page prints it, numbered as torival-cli's --sheet: {title, variants: [text],
 *  key}, set by sequence 1's conventions. */
val ExerciseSheetParts(const std::string& kind, double first, int count,
                       const std::string& conventions);

class PageExercises {
 public:
  /** An exercise: {kind, variant, text, fields: [{key, label, input: "text"|"choice"|"flag"|"levels",
   *  choices}]}, or null for an unknown kind. */
  val Start(const std::string& kind, double variant, const std::string& conventions);
  /** The grid an encode exercise's signal is drawn on, to paint: {columns, rows, rowLabels,
   *  columnLabels, trace: [[x0, y0, x1, y1]] in cells, chosen, wrong, cursor}; null for none. */
  val Grid();
  /** A click on a cell; returns the answer field's text now. */
  std::string ChooseOnGrid(int column, int row);
  /** A key (its DOM name) on the grid: the field's text now, or null for a key it does not
   *  take. */
  val KeyOnGrid(const std::string& key);
  /** What the answer field holds, drawn on the grid. */
  void ReadIntoGrid(const std::string& typed);
  /** Checks what the answer area holds (a text per field: typed, a choice's index, "1"/"0"):
   *  {correct, text, readable}; an answer that cannot be read says why, with readable false. */
  val Check(const val& typed);
  /** «Показать решение»: {text, bits, code (its number; 0: sequence 1 keeps its own), tab (the
   *  coded form's; -1: the tab stays)}. */
  val Solution();
  std::string Count() const { return Sitting.CountText(); }

 private:
  torival::ExerciseSitting Sitting;
};

/** A class's test sat on the page: the application layer's TestSitting, its grid worked as an
 *  exercise's is. */
class PageTest {
 public:
  /** Opens a test file's text: {} or {error}. */
  val Open(const std::string& text);
  /** Takes back a kept state; whether it read. */
  bool Restore(const std::string& state) { return Sitting.RestoreState(state); }
  std::string State() const { return Sitting.StateText(); }
  bool IsOpen() const { return Sitting.IsOpen(); }
  void Close() { Sitting.Close(); }
  val Learners() const;
  void Choose(int index);
  /** What the panel shows: {title, chosen}, and once a learner is chosen also {at, count,
   *  progress, text, fields (as an exercise's), typed}. */
  val Shown() const;
  void Go(int question);
  void Keep(const val& typed);
  std::string AnswerFile() const { return Sitting.AnswerFile(); }
  std::string AnswerFileName() const { return Sitting.AnswerFileName(); }
  val Grid();
  std::string ChooseOnGrid(int column, int row);
  val KeyOnGrid(const std::string& key);
  void ReadIntoGrid(const std::string& typed);

 private:
  torival::TestSitting Sitting;
};

/** «Задания» as an LMS's graded activity: the application layer's LmsRecord. */
class PageLms {
 public:
  explicit PageLms(const std::string& learner) : Record(learner) {}
  /** The next exercise to set: {kind, variant}. */
  val Next() const;
  void Checked(const std::string& kind, double variant, bool correct, bool shown) {
    Record.Checked(kind, static_cast<std::uint64_t>(variant), correct, shown);
  }
  int Score() const { return Record.Score(); }
  int Most() const { return Record.Most(); }
  std::string Status(int mastery) const { return Record.Status(mastery); }
  std::string Kept() const { return Record.KeptData(); }
  bool Restore(const std::string& kept) { return Record.Restore(kept); }

 private:
  torival::LmsRecord Record;
};

}  // namespace torival::web
