#pragma once

// «По шагам»: a window of its own beside the main one that walks through how the last run's
// coded form or line code was made, a step at a time or played, the step's digits lit among
// their neighbours and on the signal chart, its rule and state in words.

#include <QTimer>
#include <QWidget>

#include "CalcState.h"
#include "tool/StepView.h"

class ChartPanel;
class CodedFormPanel;
class QComboBox;
class QLabel;
class QPushButton;

class StepWindow : public QWidget {
  Q_OBJECT

 public:
  /** Closed until `opener` is pressed; follows each run the charts show, and starts on the
   *  coded form whose page `forms` shows, which a step lights its digits in. */
  StepWindow(QWidget* owner, QPushButton* opener, ChartPanel* charts, CodedFormPanel* forms);
  ~StepWindow() override;

  void Move(torival::StepMove move);
  /** The step shown, as a lab report writes it: what it is, its rule, the coder's state; empty
   *  while the window is closed. */
  std::vector<std::string> ShownStep() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  /** The subjects of the last run, and the walk over the chosen one from its first step. */
  void Restart();
  /** A walk over a subject from its first step, on its form's page. */
  void Walk(const QString& key);
  void Show();
  void Play(bool playing);
  /** A step key (→, ←, Home, End) pressed anywhere in the window steps; whether it was one. */
  bool StepKey(const QKeyEvent& key);

  ChartPanel* Charts;
  CodedFormPanel* Forms;
  torival::StepSource Source;
  torival::StepWalk Walking;
  QComboBox* SubjectBox;
  QLabel* Caption;
  QLabel* Digits;
  QLabel* Register;
  QLabel* Rule;
  QLabel* State;
  QPushButton* BackButton;
  QPushButton* NextButton;
  QPushButton* WholeButton;
  QPushButton* PlayButton;
  QComboBox* SpeedBox;
  QTimer Player;
};
