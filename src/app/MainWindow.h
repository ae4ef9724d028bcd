#pragma once

// The main window: its controls, its handlers and the recalculation that drives everything.

#include <QColor>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CalcState.h"
#include "LongRun.h"
#include "recalc/Catalogue.h"
#include "recalc/Recalculation.h"
#include "signal/LineCode.h"
#include "signal/SamplePoint.h"
#include "signal/Waveform.h"

class ChartExplorer;
class ClickLabel;
class QCPGraph;
class ResultField;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QCustomPlot;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QTabWidget;
class LineStyleComboBox;
class UpDown;
namespace torival {
class SignalTrace;
}  // namespace torival

/** The window's title. */
inline constexpr const char* WindowCaption = "Ториваль сигналов";

/**
 * The one window of the program. Every handler that the user can start is entered through the
 * error box's guard, so an error ends that handler only.
 */
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  /** Client size: the design's outer size of 801 x 637 less a 4 px frame and a 26 px caption. */
  static constexpr int ClientWidth = 793;
  static constexpr int ClientHeight = 603;

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  const CalcState& State() const { return Calc; }
  /** How long a recalculation may compute before its progress dialog appears, in
   *  milliseconds (ProgressDelay unless changed). */
  void SetProgressDelay(int milliseconds) { ProgressDelayMs = milliseconds; }
  /** How many recalculations have run to their end or to an error since start-up. */
  int RunCount() const { return Runs; }

  // The recalculation, and what starts one besides the button.
  void Recalculate();
  /** The window's first activation after start-up: focus on sequence 1, then two runs. */
  void FirstActivation();
  void CodeChanged();

  // Input sequences.
  void Sequence1Changed();
  void Sequence2Changed();
  /** Key filters: a typed character outside the field's set is replaced by QChar() and dropped. */
  void FilterSequence1Key(QChar& key);
  void FilterSequence2Key(QChar& key);
  void FilterWidth1Key(QChar& key);
  void FilterWidth2Key(QChar& key);
  /** Puts 32 random bits into sequence 1 and recalculates. */
  void FillRandom();

  // Display settings: colour, pen style and width of each sequence's curves, and the grids.
  void ChooseColour1();
  void ChooseColour2();
  void Style1Changed();
  void Style2Changed();
  /** An arrow was pressed: the width still in force is set again. */
  void Width1Changing();
  void Width2Changing();
  /** An arrow was clicked: the new width is set. */
  void Width1Clicked();
  void Width2Clicked();
  void GridToggled();

  /** A copy marker: the plain coded form of a page (an index of CodedFormKinds()) into
   *  sequence 2. */
  void CopyCodedForm(std::size_t kind);

  /** Offers «Копировать» at a global position: the form as the page shows it, to the
   *  clipboard. */
  void CodedFormMenuRequested(const ResultField* field, const QPoint& globalPosition);

  // The window as a whole.
  void Quit();
  /** Prints the window's image on the default printer. */
  void PrintWindow();
  /** Draws the window's client area on one page of a device, at its physical size. */
  void PrintInto(QPagedPaintDevice& device);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void CreatePages();
  void WireHandlers();

  // The stages of a recalculation, in the order Recalculate runs them.
  void SetPenWidths();
  void ResetSeries();
  /** The settings of a recalculation, read off the controls. */
  torival::RecalcInput Settings() const;
  /** The sequences after the input rules, into their fields, with the notice they call for. */
  void ShowInputs(const torival::RecalcResult& run);
  void ShowCodedForms(const torival::RecalcResult& run);
  /** Computes the signals and spectra whose sequence or code changed since they were last
   *  computed; a long computation runs off this thread with a progress dialog. */
  void ComputeCurves();
  void PlotWaveform(QCPGraph* series, const std::vector<float>& levels, torival::LineCode code);
  void PlotSpectrum(QCPGraph* series, const std::vector<float>& levels, torival::LineCode code);
  void RedrawCharts();
  /** The signal chart's pixel columns, on which a signal's points are drawn. */
  int SignalColumns() const;
  /** Gives both signal series the points that draw the horizontal range shown; the chart calls
   *  it before each replot, so that zoom, drag and resizing see every sample. */
  void FitSignalsToView();
  /** The signal a series shows, for the readout and the CSV; none while it is empty. */
  const torival::SignalTrace* ShownTrace(const QCPGraph* series) const;

  /** Puts a plain coded form into sequence 2, or says why it does not fit there. */
  void CopyIntoSequence2(const std::string& form);
  void ChooseColour(QLabel* swatch);
  void ApplyPenStyle(const LineStyleComboBox* picker, QCPGraph* spectrum, QCPGraph* signal);
  void ApplyPenWidth(const UpDown* width, QCPGraph* spectrum, QCPGraph* signal);
  /** The character a key press types, as a key-press handler sees it; none for keys such as
   *  arrows, Delete or Tab. */
  static bool TypedCharacter(const QKeyEvent& key, QChar& typed);
  bool IsDefaultButtonKey(QObject* watched, const QKeyEvent& key) const;
  /** A blinking cursor in a long sequence field repaints its whole line at every blink, so
   *  there the cursor stays steady; everywhere else it blinks at the desktop's rate. */
  void KeepCursorSteadyOnLongText();

  CalcState Calc;
  int Runs = 0;
  int ProgressDelayMs = ProgressDelay;
  bool Activated = false;
  bool Placed = false;
  uint32_t RandomState = 0;
  QColor AcceptedColour = Qt::black;
  int CursorFlashTime = 0;
  /** Each series' points and what they were computed from, kept from run to run. */
  struct SeriesCurves;
  std::unique_ptr<SeriesCurves> Curves;

  QLabel* Code1Caption;
  QLabel* SequencesCaption;
  ClickLabel* Colour1Swatch;
  ClickLabel* Colour2Swatch;
  QLabel* Sequence1Caption;
  QLabel* Sequence2Caption;
  QLabel* Code2Caption;
  ClickLabel* RandomBitsLink;
  QLabel* Sequence1Counter;
  QLabel* Sequence2Counter;
  QCustomPlot* SpectrumChart;
  QCustomPlot* SignalChart;
  QPushButton* RecalculateButton;
  QPushButton* QuitButton;
  QPushButton* PrintButton;
  QComboBox* Code1Box;
  QLineEdit* Sequence1Edit;
  QLineEdit* Sequence2Edit;
  QComboBox* Code2Box;
  QCheckBox* CommasCheck;
  LineStyleComboBox* Style1Box;
  LineStyleComboBox* Style2Box;
  QLineEdit* Width1Edit;
  QLineEdit* Width2Edit;
  UpDown* Width1Stepper;
  UpDown* Width2Stepper;
  QCheckBox* GridCheck;
  QTabWidget* CodedFormPages;
  QColorDialog* ColourDialog;

  /** The page of each coded form, indexed as CodedFormKinds(). */
  struct CodedFormPage {
    ResultField* Field;
    ClickLabel* CopyMarker;
  };
  std::array<CodedFormPage, torival::CodedFormCount> Pages;

  ChartExplorer* SignalExplorer;
  ChartExplorer* SpectrumExplorer;
  QCPGraph* Spectrum1Series;
  QCPGraph* Signal1Series;
  QCPGraph* Spectrum2Series;
  QCPGraph* Signal2Series;
};
