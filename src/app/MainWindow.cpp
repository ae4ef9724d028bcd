#include "MainWindow.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTabWidget>
#include <cmath>
#include <map>
#include <tuple>

#include "ChartExplorer.h"
#include "Charts.h"
#include "ClickLabel.h"
#include "ErrorBox.h"
#include "LineStyleComboBox.h"
#include "LongRun.h"
#include "Look.h"
#include "PrintImage.h"
#include "ResultField.h"
#include "Text.h"
#include "UpDown.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/SignalTrace.h"
#include "signal/Waveform.h"

namespace {

QColor SwatchColour(const QLabel* swatch) {
  return swatch->palette().color(QPalette::Window);
}

/**
 * Shows a code's item in a combo box without raising its change event. The current item is kept
 * in step with the text, so that leaving the field later does not count as picking an item.
 */
void ShowCode(QComboBox* box, torival::LineCode code) {
  const QSignalBlocker blocker(box);
  box->setCurrentIndex(torival::LineCodeNumber(code) - 1);
}

void SetSeriesColour(QCPGraph* series, const QColor& colour) {
  QPen pen = series->pen();
  pen.setColor(colour);
  series->setPen(pen);
}

void SetSeriesWidth(QCPGraph* series, int width) {
  QPen pen = series->pen();
  pen.setWidth(width);
  series->setPen(pen);
}

/**
 * The points of one series and what they were computed from. A spectrum's points go into the
 * buffer, which the series' data shares until the next computation refills it in place. A
 * signal keeps its trace, and its data holds what the chart shows of it at screen resolution.
 * A series left as it was reuses its curve as it is.
 */
struct Curve {
  QSharedPointer<QCPGraphDataContainer> Data = QSharedPointer<QCPGraphDataContainer>::create();
  QVector<QCPGraphData> Buffer;
  torival::SignalTrace Trace;
  std::vector<float> Levels;  ///< after mapping
  torival::LineCode Code = torival::LineCode::Nrz;
  bool Valid = false;
  /** The series shows this curve (not emptied since). */
  bool Shown = false;
  /** The horizontal range and pixel columns the signal's data was made for. */
  std::tuple<double, double, int> Columns{0.0, 0.0, 0};

  bool Holds(const std::vector<float>& levels, torival::LineCode code) const {
    return Valid && Code == code && Levels == levels;
  }

  /** Starts a computation from levels under a code; the curve is valid once it is done. */
  void Begin(const std::vector<float>& levels, torival::LineCode code) {
    Valid = false;
    Shown = false;
    Data->clear();
    Buffer.clear();
    Trace = {};
    Levels = levels;
    Code = code;
  }

  void Fill(const std::vector<torival::SamplePoint>& points) {
    // The data lets go of the buffer first, so that it is refilled in place, not copied.
    Data->clear();
    Buffer.resize(static_cast<qsizetype>(points.size()));
    QCPGraphData* out = Buffer.data();
    for (const torival::SamplePoint& p : points) *out++ = QCPGraphData(p.X, p.Y);
    Data->set(Buffer, true);
  }

  /** The signal's data for keys [lower, upper] on `columns` pixel columns, with its first and
   *  last sample always there, so that the series' key range is the whole signal. */
  void ShowColumns(double lower, double upper, int columns) {
    const std::tuple<double, double, int> wanted{lower, upper, columns};
    if (Columns == wanted && !Data->isEmpty()) return;
    Columns = wanted;
    std::vector<torival::SamplePoint> points = Trace.Columns(lower, upper, columns);
    const int64_t last = Trace.SampleCount() - 1;
    if (last >= 0) {
      if (points.empty() || points.front().X > 0.0F) points.insert(points.begin(), Trace.Sample(0));
      if (points.back().X < Trace.Sample(last).X) points.push_back(Trace.Sample(last));
    }
    Fill(points);
  }
};

/** The progress dialog counts a signal as this many frequencies of a spectrum: about the share of
 *  the time it takes. */
constexpr int SignalShare = 100;

/** Above this many bit-frequency pairs the curves are computed off the window's thread. */
constexpr std::size_t BackgroundPairs = std::size_t{1} << 24;

/** A counter grows to the right with its number, as a caption sized to its text does. */
void ShowCount(QLabel* counter, qsizetype characters) {
  counter->setText(QStringLiteral("Введено %1 символов").arg(characters));
  counter->resize(counter->sizeHint().width(), counter->height());
}

bool InSet(QChar key, const char* accepted) {
  if (key.unicode() > 127) return false;
  for (const char* c = accepted; *c != '\0'; ++c) {
    if (key.unicode() == static_cast<unsigned char>(*c)) return true;
  }
  return false;
}

/** Above this many characters a sequence field's cursor stops blinking. */
constexpr qsizetype SteadyCursorLength = 4096;

/** Keys the bit fields let through: backspace, Enter, Esc, "0" and "1". */
constexpr const char* BitKeys =
    "\b\r\x1b"
    "01";
/** Keys the pen-width fields let through: as the bit fields, plus "2" to "5". */
constexpr const char* WidthKeys =
    "\b\r\x1b"
    "012345";

}  // namespace

struct MainWindow::SeriesCurves {
  /** Node-based: the explorers keep pointers to the traces. */
  std::map<const QCPGraph*, Curve> Of;
};

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), Curves(std::make_unique<SeriesCurves>()) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QString::fromUtf8(WindowCaption));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(MakeAppIcon());
  setFont(DesignFont(13));
  // The window's own light colours whatever the desktop's theme; its controls inherit them.
  setPalette(FixedPalette());
  setBackgroundRole(QPalette::Midlight);
  setAutoFillBackground(true);
  resize(ClientWidth, ClientHeight);
  CreateControls();
  CreatePages();
  WireHandlers();
  qApp->installEventFilter(this);
  CursorFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
  connect(qApp, &QApplication::focusChanged, this, [this] { KeepCursorSteadyOnLongText(); });
  for (QLineEdit* field : {Sequence1Edit, Sequence2Edit}) {
    connect(field, &QLineEdit::textChanged, this, [this] { KeepCursorSteadyOnLongText(); });
  }
}

MainWindow::~MainWindow() {
  // The controls go after this body has run; the focus moving off them must not reach a window
  // that is no longer whole.
  disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
  QGuiApplication::styleHints()->setCursorFlashTime(CursorFlashTime);
}

void MainWindow::KeepCursorSteadyOnLongText() {
  const QWidget* focused = QApplication::focusWidget();
  const bool steady =
      (focused == Sequence1Edit && Sequence1Edit->text().size() > SteadyCursorLength) ||
      (focused == Sequence2Edit && Sequence2Edit->text().size() > SteadyCursorLength);
  const int flashTime = steady ? 0 : CursorFlashTime;
  if (QGuiApplication::styleHints()->cursorFlashTime() != flashTime) {
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
  }
}

// ---------------------------------------------------------------------------------------------
// Window events

bool MainWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate && !Activated) {
    Activated = true;
    RunGuarded(this, [this] { FirstActivation(); });
  }
  return handled;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (Placed) return;
  Placed = true;
  if (const QScreen* screen = this->screen()) {
    const QRect frame = frameGeometry();
    QRect centred(QPoint(), frame.size());
    centred.moveCenter(screen->availableGeometry().center());
    move(centred.topLeft());
  }
}

bool MainWindow::IsDefaultButtonKey(QObject* watched, const QKeyEvent& key) const {
  if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget != nullptr && widget->window() == this &&
         qobject_cast<QAbstractButton*>(widget) == nullptr;
}

bool MainWindow::TypedCharacter(const QKeyEvent& key, QChar& typed) {
  // Editing shortcuts type a control character (or, simulated, a letter) but are commands: the
  // field carries them out, and what they paste follows the rules of any pasted text.
  for (QKeySequence::StandardKey command :
       {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo,
        QKeySequence::Redo, QKeySequence::SelectAll}) {
    if (key.matches(command)) return false;
  }
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return false;
    default:
      break;
  }
  if (key.text().isEmpty()) return false;
  typed = key.text().front();
  return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  QChar typed;
  if ((watched == Sequence1Edit || watched == Sequence2Edit || watched == Width1Edit ||
       watched == Width2Edit) &&
      TypedCharacter(key, typed)) {
    if (watched == Sequence1Edit) FilterSequence1Key(typed);
    if (watched == Sequence2Edit) FilterSequence2Key(typed);
    if (watched == Width1Edit) FilterWidth1Key(typed);
    if (watched == Width2Edit) FilterWidth2Key(typed);
    if (typed.isNull()) return true;
  }
  if (IsDefaultButtonKey(watched, key)) {
    // The window's default button: Enter anywhere but on a button recalculates, and an editable
    // combo box never sees the key, so it adds nothing to its list.
    RunGuarded(this, [this] { Recalculate(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Handlers of the window as a whole

void MainWindow::FirstActivation() {
  Sequence1Edit->setFocus();
  Recalculate();
  Recalculate();
}

void MainWindow::Quit() {
  close();
}

void MainWindow::PrintWindow() {
  PrintOnDefaultPrinter(grab().toImage(), QString::fromUtf8(WindowCaption));
}

void MainWindow::PrintInto(QPagedPaintDevice& device) {
  PrintWindowImage(device, grab().toImage());
}

// ---------------------------------------------------------------------------------------------
// The recalculation

torival::RecalcInput MainWindow::Settings() const {
  torival::RecalcInput settings;
  settings.Sequence1 = Sequence1Edit->text().toStdString();
  settings.Sequence2 = Sequence2Edit->text().toStdString();
  settings.CodeText1 = Code1Box->currentText().toStdString();
  settings.CodeText2 = Code2Box->currentText().toStdString();
  settings.Commas = CommasCheck->isChecked();
  return settings;
}

void MainWindow::Recalculate() {
  ++Runs;
  const WaitCursor waiting;
  SetPenWidths();
  ResetSeries();
  // Each stage is shown as it is done, so that an error leaves what came before it.
  const torival::RecalcInput settings = Settings();
  torival::RecalcResult run = torival::ApplyRules(settings);
  ShowInputs(run);
  torival::LoadLevels(run);
  torival::EncodeForms(run, settings.Commas);
  ShowCodedForms(run);
  torival::MapCodes(run, settings);
  ShowCode(Code1Box, run.Code1);
  ShowCode(Code2Box, run.Code2);
  Calc.Levels1 = std::move(run.Levels1);
  Calc.Levels2 = std::move(run.Levels2);
  Calc.Code1 = run.Code1;
  Calc.Code2 = run.Code2;
  ComputeCurves();
  PlotWaveform(Signal1Series, Calc.Levels1, Calc.Code1);
  PlotSpectrum(Spectrum1Series, Calc.Levels1, Calc.Code1);
  PlotWaveform(Signal2Series, Calc.Levels2, Calc.Code2);
  PlotSpectrum(Spectrum2Series, Calc.Levels2, Calc.Code2);
  // A zoomed or fitted chart shows the new curves from the design view.
  SignalExplorer->RestoreDesignView();
  SpectrumExplorer->RestoreDesignView();
  RedrawCharts();
  Sequence1Edit->setFocus();
}

void MainWindow::SetPenWidths() {
  SetSeriesWidth(Spectrum1Series, Width1Stepper->Position());
  SetSeriesWidth(Signal1Series, Width1Stepper->Position());
  SetSeriesWidth(Spectrum2Series, Width2Stepper->Position());
  SetSeriesWidth(Signal2Series, Width2Stepper->Position());
  // A typed 0 or 55 is clamped; the fields then show the widths in force.
  Width1Stepper->SetPosition(Width1Stepper->Position());
  Width2Stepper->SetPosition(Width2Stepper->Position());
}

void MainWindow::ResetSeries() {
  const std::pair<QCPGraph*, QLabel*> order[] = {{Signal1Series, Colour1Swatch},
                                                 {Signal2Series, Colour2Swatch},
                                                 {Spectrum1Series, Colour1Swatch},
                                                 {Spectrum2Series, Colour2Swatch}};
  for (const auto& [series, swatch] : order) {
    // The series' own points stay with their curve, to be shown again if nothing changed.
    series->setData(QSharedPointer<QCPGraphDataContainer>::create());
    Curves->Of[series].Shown = false;
    SetSeriesColour(series, SwatchColour(swatch));
  }
  // An error later in the run leaves the charts as far as they got, so show them empty now.
  RedrawCharts();
}

void MainWindow::ShowInputs(const torival::RecalcResult& run) {
  if (run.BothDefaulted) {
    Sequence1Edit->setText(ToQString(run.Sequence1));
    Sequence2Edit->setText(ToQString(run.Sequence2));
  } else if (run.Sequence1WasShort) {
    ShowNotice(ToQString(torival::ShortSequenceMessage));
    Sequence1Edit->setText(ToQString(run.Sequence1));
  }
}

void MainWindow::ShowCodedForms(const torival::RecalcResult& run) {
  for (std::size_t i = 0; i < run.Pages.size(); ++i) {
    Calc.CodedForms.at(i) = run.Pages[i].Plain;
    Pages.at(i).Field->setText(ToQString(run.Pages[i].Shown));
  }
}

void MainWindow::ComputeCurves() {
  struct Job {
    Curve* Target;
    const std::vector<float>* Levels;
    torival::LineCode Code;
    bool Spectrum;
  };
  const Job all[] = {{&Curves->Of[Signal1Series], &Calc.Levels1, Calc.Code1, false},
                     {&Curves->Of[Spectrum1Series], &Calc.Levels1, Calc.Code1, true},
                     {&Curves->Of[Signal2Series], &Calc.Levels2, Calc.Code2, false},
                     {&Curves->Of[Spectrum2Series], &Calc.Levels2, Calc.Code2, true}};
  std::vector<Job> jobs;
  std::size_t pairs = 0;
  int frequencies = 0;
  for (const Job& job : all) {
    if (job.Target->Holds(*job.Levels, job.Code)) continue;
    // Invalid until computed, so that a cancelled or failed run leaves no stale curve.
    job.Target->Begin(*job.Levels, job.Code);
    jobs.push_back(job);
    if (job.Spectrum) pairs += job.Levels->size() * torival::SweepPointCount;
    frequencies += job.Spectrum ? torival::SweepPointCount : SignalShare;
  }
  torival::SweepProgress progress;
  auto work = [&] {
    for (const Job& job : jobs) {
      Curve& curve = *job.Target;
      if (job.Spectrum) {
        curve.Fill(torival::PlotSpectrum(*job.Levels, job.Code, &progress).Points);
      } else {
        curve.Trace = torival::SignalTrace(*job.Levels, job.Code);
        progress.Frequencies += SignalShare;
      }
      curve.Valid = true;
    }
  };
  if (pairs < BackgroundPairs) {
    work();
    return;
  }
  try {
    RunWithProgress(this, progress, frequencies, work, ProgressDelayMs);
  } catch (const torival::SweepCancelled&) {
    // What was done before the cancel is shown; the run ends there.
    return;
  }
}

void MainWindow::PlotWaveform(QCPGraph* series, const std::vector<float>& levels,
                              torival::LineCode code) {
  Curve& curve = Curves->Of[series];
  if (!curve.Holds(levels, code)) {
    RedrawCharts();
    throw RunCancelled();
  }
  const int64_t samples = curve.Trace.SampleCount();
  const double end = samples > 0 ? curve.Trace.Sample(samples - 1).X : 0.0;
  curve.ShowColumns(0.0, end, SignalColumns());
  curve.Shown = true;
  series->setData(curve.Data);
}

int MainWindow::SignalColumns() const {
  return std::max(1, static_cast<int>(std::ceil(SignalChart->axisRect()->width() *
                                                SignalChart->devicePixelRatioF())));
}

void MainWindow::FitSignalsToView() {
  const QCPRange keys = SignalChart->xAxis->range();
  for (QCPGraph* series : {Signal1Series, Signal2Series}) {
    Curve& curve = Curves->Of[series];
    if (curve.Shown) curve.ShowColumns(keys.lower, keys.upper, SignalColumns());
  }
}

const torival::SignalTrace* MainWindow::ShownTrace(const QCPGraph* series) const {
  const auto curve = Curves->Of.find(series);
  return curve != Curves->Of.end() && curve->second.Shown ? &curve->second.Trace : nullptr;
}

void MainWindow::PlotSpectrum(QCPGraph* series, const std::vector<float>& levels,
                              torival::LineCode code) {
  Curve& curve = Curves->Of[series];
  if (!curve.Holds(levels, code)) {
    RedrawCharts();
    throw RunCancelled();
  }
  curve.Shown = true;
  series->setData(curve.Data);
}

void MainWindow::RedrawCharts() {
  for (QCustomPlot* chart : {SpectrumChart, SignalChart}) {
    chart->replot(QCustomPlot::rpQueuedReplot);
  }
}

// ---------------------------------------------------------------------------------------------
// Input sequences

void MainWindow::FilterSequence1Key(QChar& key) {
  if (!InSet(key, BitKeys)) key = QChar();
}

void MainWindow::FilterSequence2Key(QChar& key) {
  if (!InSet(key, BitKeys)) key = QChar();
}

void MainWindow::FilterWidth1Key(QChar& key) {
  if (!InSet(key, WidthKeys)) key = QChar();
}

void MainWindow::FilterWidth2Key(QChar& key) {
  if (!InSet(key, WidthKeys)) key = QChar();
}

void MainWindow::Sequence1Changed() {
  ShowCount(Sequence1Counter, Sequence1Edit->text().length());
}

void MainWindow::Sequence2Changed() {
  ShowCount(Sequence2Counter, Sequence2Edit->text().length());
}

void MainWindow::FillRandom() {
  Sequence1Edit->setText(ToQString(torival::RandomBits(RandomState)));
  Recalculate();
}

void MainWindow::CodeChanged() {
  Recalculate();
}

// ---------------------------------------------------------------------------------------------
// Display settings

void MainWindow::ChooseColour(QLabel* swatch) {
  // One dialog for both swatches; it opens on the colour last accepted in it, not the swatch's.
  ColourDialog->setCurrentColor(AcceptedColour);
  if (ColourDialog->exec() == QDialog::Accepted) {
    AcceptedColour = ColourDialog->currentColor();
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, AcceptedColour);
    swatch->setPalette(palette);
  }
  Recalculate();
}

void MainWindow::ChooseColour1() {
  ChooseColour(Colour1Swatch);
}

void MainWindow::ChooseColour2() {
  ChooseColour(Colour2Swatch);
}

void MainWindow::ApplyPenStyle(const LineStyleComboBox* picker, QCPGraph* spectrum,
                               QCPGraph* signal) {
  for (QCPGraph* series : {spectrum, signal}) {
    QPen pen = series->pen();
    pen.setStyle(ToQtPenStyle(picker->LineStyle()));
    series->setPen(pen);
  }
  RedrawCharts();
}

void MainWindow::Style1Changed() {
  ApplyPenStyle(Style1Box, Spectrum1Series, Signal1Series);
}

void MainWindow::Style2Changed() {
  ApplyPenStyle(Style2Box, Spectrum2Series, Signal2Series);
}

void MainWindow::ApplyPenWidth(const UpDown* width, QCPGraph* spectrum, QCPGraph* signal) {
  SetSeriesWidth(spectrum, width->Position());
  SetSeriesWidth(signal, width->Position());
  RedrawCharts();
}

void MainWindow::Width1Changing() {
  ApplyPenWidth(Width1Stepper, Spectrum1Series, Signal1Series);
}

void MainWindow::Width1Clicked() {
  ApplyPenWidth(Width1Stepper, Spectrum1Series, Signal1Series);
}

void MainWindow::Width2Changing() {
  ApplyPenWidth(Width2Stepper, Spectrum2Series, Signal2Series);
}

void MainWindow::Width2Clicked() {
  ApplyPenWidth(Width2Stepper, Spectrum2Series, Signal2Series);
}

void MainWindow::GridToggled() {
  ShowGrids(*SpectrumChart, GridCheck->isChecked());
  ShowGrids(*SignalChart, GridCheck->isChecked());
  RedrawCharts();
}

// ---------------------------------------------------------------------------------------------
// Copy markers: the plain coded form, never the grouped text of the page

void MainWindow::CodedFormMenuRequested(const ResultField* field, const QPoint& globalPosition) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("CodedFormMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(QStringLiteral("Копировать"));
  connect(copy, &QAction::triggered, this,
          [field] { QGuiApplication::clipboard()->setText(field->text()); });
  menu->popup(globalPosition);
}

void MainWindow::CopyIntoSequence2(const std::string& form) {
  const QString text = ToQString(form);
  // A cut form would be plotted as a code that is not the one shown.
  if (text.size() > Sequence2Edit->maxLength()) {
    ShowNotice(QStringLiteral("Кодовая последовательность (%1 символов) не помещается в поле 2 "
                              "(не более %2 символов). Последовательность 2 не изменена.")
                   .arg(text.size())
                   .arg(Sequence2Edit->maxLength()));
    return;
  }
  Sequence2Edit->setText(text);
}

void MainWindow::CopyCodedForm(std::size_t kind) {
  CopyIntoSequence2(Calc.CodedForms.at(kind));
}
