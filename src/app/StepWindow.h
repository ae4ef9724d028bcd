#pragma once

// «По шагам»: a window of its own beside the main one that walks through how the last run's
// coded form or line code was made, a step at a time or played, the step's digits lit among
// their neighbours and on the signal chart, its rule and state in words.

#include <QTimer>
#include <QWidget>

#include "CalcState.h"
#include "tool/StepView.h"

class ChartPanel;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class StepWindow : public QWidget {
  Q_OBJECT

 public:
  /** Closed until `opener` is pressed; follows each run the charts show, and starts on the
   *  coded form of the tab shown in `pages`. */
  StepWindow(QWidget* owner, QPushButton* opener, ChartPanel* charts, QTabWidget* pages);
  ~StepWindow() override;

  void Move(torival::StepMove move);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  /** The subjects of the last run, and the walk over the chosen one from its first step. */
  void Restart();
  void Show();
  void Play(bool playing);

  ChartPanel* Charts;
  QTabWidget* Pages;
  torival::StepSource Source;
  torival::StepWalk Walk;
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
