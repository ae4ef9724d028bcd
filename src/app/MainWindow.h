#pragma once

// The main window: its controls, its handlers and the recalculation that drives everything.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "Text.h"
#include "CalcState.h"
#include "GrowingLayout.h"
#include "LongRun.h"
#include "WindowControls.h"
#include "recalc/Catalogue.h"
#include "recalc/Recalculation.h"
#include "recalc/SessionFile.h"
#include "signal/RunError.h"
#include "tool/Design.h"

class CompareWindow;
class FieldKeyFilter;
class QKeyEvent;
class QLineEdit;
class QPagedPaintDevice;
class SessionFiles;

/** The window's title. */
inline constexpr torival::Text WindowCaption = torival::TextOf("app.title");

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
  void SetProgressDelay(int milliseconds) { Pacing.ProgressDelayMs = milliseconds; }
  /** Whether long runs wait after their first block of frequencies until they are cancelled. */
  void HoldLongRunsUntilCancelled(bool hold) { Pacing.HoldUntilCancelled = hold; }
  /** How many recalculations have run to their end or to an error since start-up. */
  int RunCount() const { return Runs; }

  /** Where the keyboard is after a run: in sequence 1, as the design has it after «Расчет
   *  спектра», «Произвольно» and start-up, or where it was, after a run a code box, a check box
   *  or the conventions started. */
  enum class FocusAfterRun { FirstField, Stay };
  /** The recalculation: every stage of the core's, each shown as it is done. */
  void Recalculate(FocusAfterRun after = FocusAfterRun::FirstField);
  /** Draws the window's client area on one page of a device, at its physical size. */
  void PrintInto(QPagedPaintDevice& device);

  // Sessions.
  /** The session the controls show; with the window's place for the remembered state. */
  torival::SessionState CurrentSession(bool withPlace = false) const;
  /** The controls take a session; nothing is recalculated. */
  void ApplySession(const torival::SessionState& session);
  // Session files (SessionFiles.h says how).
  void OpenFile(const QString& path, QLineEdit* field = nullptr);
  bool SaveSessionFile(const QString& path);
  /** Remembered there after every recalculation and on close. */
  QString RememberIn(const QString& path);

  // The language.
  /** The language the learner chose, kept in the sessions the window writes; none when the
   *  window follows the desktop's. */
  void SetLanguageChoice(std::optional<torival::Language> language);

 signals:
  /** «Язык / Language»: another language was chosen. The window's texts are its language's
   *  from the start, so the program builds the window again in it. */
  void LanguageChosen(torival::Language language);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  /** Every control to the handler it starts. */
  void WireHandlers();

  // Handlers.
  /** The window's first activation after start-up: focus on sequence 1, then two runs. */
  void FirstActivation();
  void SequenceEdited(std::size_t which);
  /** Puts 32 random bits into sequence 1 and recalculates. */
  void FillRandom();
  void ChooseColour(std::size_t which);
  /** A pen style was picked, or an arrow of the width stepper pressed or clicked: the charts
   *  draw the sequence with the pen its controls show. */
  void ApplyPen(std::size_t which);
  void GridToggled();
  /** «теория»: each spectrum's theory is shown or hidden. */
  void ShowTheory();
  /** Prints the window's image on the default printer. */
  void PrintWindow();
  /** «Отчёт…»: the head asked for, then the report of what the window shows saved as PDF. */
  void WriteReport();
  /** The presentation size: every control, text, tick and pen at `scale` times its design
   *  size, the window grown to hold them where the screen has room. */
  void SetScale(double scale);
  /** What a print shows: the window, and the properties' table below it when its page is not
   *  the one shown. */
  QImage PrintedImage();

  /** How each sequence's code is judged on the signal and the spectrum the charts now show;
   *  empty cells before they are `measured`. */
  void ShowProperties(bool measured);
  /** The coded forms of a run, on their pages and for copying. */
  void ShowCodedForms(const torival::RecalcResult& run);
  /** The core's stages of a run, each shown as it is done. */
  void RunStages();
  /** Selects, in its field, the character that stopped a run. */
  void PointAt(const torival::NotADigitError& error);

  /** Enter anywhere in the window but on a button presses its default button. */
  bool IsDefaultButtonKey(QObject* watched, const QKeyEvent& key) const;

  CalcState Calc;
  int Runs = 0;
  RunPacing Pacing;
  bool Activated = false;
  bool Placed = false;
  uint32_t RandomState = 0;
  QColor AcceptedColour = Qt::black;

  FieldKeyFilter* KeyFilter;
  WindowControls Controls;
  SessionFiles* Files;
  CompareWindow* Comparison;
  std::optional<torival::Language> ChosenLanguage;
  /** The lab report's head a session brought, kept and saved with it. */
  torival::ReportHead Report;
  /** The presentation size, kept in the session. */
  double Scale = 1.0;
  /** Made once every control stands in its design place. */
  std::optional<GrowingLayout> Growth;
};
