#pragma once

// «Задания»: a window of its own beside the main one, where the tool sets an exercise of the
// chosen kind and variant, takes the learner's answer in the area the exercise asks for, says
// what was wrong, and shows the solution in the main window's own views.

#include <QWidget>
#include <vector>

#include "tool/ExerciseView.h"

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

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildAnswerArea();
  /** The window as tall as its question and answer need at its width. */
  void FitHeight();
  /** The answer area's texts, one per field, as ReadAnswer takes them. */
  std::vector<std::string> Typed() const;
  void Check();
  void ShowSolution();
  void Say(const QString& text, bool right);

  SolutionTargets Targets;
  torival::ExerciseSitting Sitting;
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
