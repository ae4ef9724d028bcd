#pragma once

// «Задания»: a window of its own beside the main one, where the tool sets an exercise of the
// chosen kind and variant, takes the learner's answer in the area the exercise asks for, says
// what was wrong, and shows the solution in the main window's own views. With a class's test
// open it sits the test instead: its questions one after another, every answer kept as typed,
// no solution, no new exercise and no variant, and «Сдать» writes the answers to hand in.

#include <QWidget>
#include <vector>

#include "tool/ExerciseView.h"
#include "tool/TestSitting.h"

class ConventionsButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReplacedBar;
class ReplacedBar;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class LevelGridView;

/** What «Показать решение» sets in the main window. */
struct SolutionTargets {
  QLineEdit* Sequence1;
  QComboBox* Code1;
  /** Sequence 1's conventions, which its exercises are set by. */
  ConventionsButton* Rules1;
  QTabWidget* Pages;
  QPushButton* Recalculate;
  /** Puts the solution into sequence 1 so that the learner's text can be taken back. */
  ReplacedBar* Replaced;
};

class ExerciseWindow : public QWidget {
  Q_OBJECT

 public:
  /** Closed until `opener` is pressed, which opens it with an exercise of any kind. */
  ExerciseWindow(QWidget* owner, QPushButton* opener, const SolutionTargets& targets);
  /** Its own controls stop calling it first: a list emptied or a field losing the focus as the
   *  children go would reach a window that is no longer one. */
  ~ExerciseWindow() override;

  /** An exercise of the chosen kind and `variant`, its answer area empty. */
  void Start(std::uint64_t variant);

  /** Opens a class's test file and shows it; throws TestError, changing nothing, for one that
   *  does not read. */
  void OpenTest(const std::string& testFile);
  /** What a lab report says of the exercise or test shown: its kind and variant, or the test's
   *  title; empty while the window is closed. */
  std::string ShownVariant() const;
  /** Keeps a test being sat in `path` at every change, and takes back one kept there. */
  void RememberTestIn(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildTestBar();
  /** The answer area of a question, its grid where it draws one, the texts typed put back. */
  void BuildAnswerArea(const torival::Exercise& exercise, torival::LevelGrid* grid,
                       const std::vector<std::string>& typed = {});
  /** Shows the test's state: who to choose, or the question shown and its answer. */
  void ShowTest();
  /** What is typed in the test's answer area, kept and written down at once. */
  void KeepTyped();
  void KeepTestState();
  void HandIn();
  void CloseTest();
  /** The window as tall as its question and answer need at its width. */
  void FitHeight();
  /** The answer area's texts, one per field, as ReadAnswer takes them. */
  std::vector<std::string> Typed() const;
  void Check();
  void ShowSolution();
  void Say(const QString& text, bool right);

  SolutionTargets Targets;
  torival::ExerciseSitting Sitting;
  torival::TestSitting Test;
  QString TestStatePath;
  QWidget* PracticeRow;
  QWidget* TestBar;
  QLabel* TestTitle;
  QWidget* LearnerRow;
  QComboBox* LearnerBox;
  QLabel* Progress;
  QPushButton* BackButton;
  QPushButton* NextButton;
  QPushButton* HandInButton;
  QComboBox* KindBox;
  QSpinBox* VariantBox;
  QPushButton* NewButton;
  QLabel* Question;
  QWidget* AnswerArea;
  QVBoxLayout* AnswerLayout;
  /** The answer area's inputs, one per field: a QLineEdit, a QComboBox or a QCheckBox. */
  std::vector<QWidget*> Inputs;
  /** Where an encode exercise's signal is drawn; none for other kinds. */
  LevelGridView* Grid = nullptr;
  QPushButton* CheckButton;
  QPushButton* SolutionButton;
  QLabel* Result;
  QLabel* Count;
};
