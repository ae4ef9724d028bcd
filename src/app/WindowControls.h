#pragma once

// The window's controls: where each stands and how it looks, and what a recalculation reads off
// them. The window wires them to its handlers.

#include <array>
#include <cstddef>

#include "CalcState.h"
#include "recalc/Recalculation.h"

class ChannelWindow;
class ExerciseWindow;
class StepWindow;
class ChartPanel;
class ClickLabel;
class CodedFormPanel;
class ColourSwatch;
class ConventionsButton;
class LineStyleComboBox;
class PropertiesPage;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class ReplacedBar;
class UpDown;

/** The controls of one of the two sequences. */
struct SequenceControls {
  QLabel* Caption;
  QLineEdit* Edit;
  QLabel* Counter;
  QLabel* CodeCaption;
  QComboBox* CodeBox;
  ConventionsButton* Rules;  ///< «Соглашения…»: the conventions its code is sent by
  ColourSwatch* Swatch;
  LineStyleComboBox* StyleBox;
  QLineEdit* WidthEdit;
  UpDown* WidthStepper;
};

struct WindowControls {
  std::array<SequenceControls, 2> Sequences;
  QLabel* SequencesCaption;
  ClickLabel* RandomBitsLink;
  QCheckBox* CommasCheck;
  QCheckBox* GridCheck;
  QCheckBox* TheoryCheck;
  CodedFormPanel* Forms;
  /** What the program put into a field in place of the learner's text, with «Вернуть». */
  ReplacedBar* Replaced;
  PropertiesPage* Properties;
  QColorDialog* ColourDialog;
  ChartPanel* Charts;
  QPushButton* RecalculateButton;
  QPushButton* QuitButton;
  QPushButton* PrintButton;
  QPushButton* ChannelButton;
  ChannelWindow* Channel;
  QPushButton* ExerciseButton;
  ExerciseWindow* Exercises;
  QPushButton* StepButton;
  QPushButton* ReportButton;
  QPushButton* CompareButton;
  StepWindow* Steps;
};

/** Every control of the window in its design place, stacked and in tab order as designed. The
 *  coded forms' pages read the curves' state from `calc`. */
WindowControls BuildControls(QWidget* window, const CalcState& calc);

/** The settings of a recalculation, read off the controls. */
torival::RecalcInput SettingsOf(const WindowControls& controls);

// What a handler or a run shows in the controls.

/** The counter says how many characters the field holds, and grows to the right with its
 *  number as a caption sized to its text does. */
void ShowCount(const SequenceControls& sequence);

/**
 * Shows a code's item in the code box without raising its change event. The current item is kept
 * in step with the text, so that leaving the field later does not count as picking an item.
 */
void ShowCode(const WindowControls& controls, std::size_t which, torival::LineCode code);

/** The code box's items say their rules with the conventions the sequence is sent by. */
void ShowRules(const SequenceControls& sequence, torival::Sequence which);

/** The charts draw the sequence with the pen style and width its controls show. */
void ShowPen(const WindowControls& controls, std::size_t which);

/** Each sequence's width and colour on the charts, as its controls show them. A typed 0 or 55 is
 *  clamped, and the fields then show the widths in force. */
void SetPens(const WindowControls& controls);

/** The sequences after the input rules, into their fields, with the notice they call for. */
void ShowInputs(const WindowControls& controls, const torival::RecalcResult& run);
