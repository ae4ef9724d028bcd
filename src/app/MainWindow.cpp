#include "MainWindow.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QCloseEvent>
#include <QTabWidget>
#include <QUrl>
#include <cmath>

#include "ChartExplorer.h"
#include "Charts.h"
#include "ClickLabel.h"
#include "ErrorBox.h"
#include "FieldKeys.h"
#include "LineStyleComboBox.h"
#include "Look.h"
#include "PrintImage.h"
#include "ResultField.h"
#include "SessionFiles.h"
#include "Text.h"
#include "UpDown.h"
#include "signal/BitInput.h"

namespace {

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

/** A counter grows to the right with its number, as a caption sized to its text does. */
void ShowCount(QLabel* counter, qsizetype characters) {
  counter->setText(ToQString(torival::CounterText(std::to_string(characters))));
  counter->resize(counter->sizeHint().width(), counter->height());
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QString::fromUtf8(WindowCaption));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(MakeAppIcon());
  setFont(DesignFont(13));
  // The window's own light colours whatever the desktop's theme; its controls inherit them.
  setPalette(FixedPalette());
  setBackgroundRole(QPalette::Midlight);
  setAutoFillBackground(true);
  resize(ClientWidth, ClientHeight);
  // First of the window's children, so that it goes first and the focus leaving the fields later
  // reaches no policy.
  auto* steadyCursor = new SteadyCursorOnLongText(this);
  KeyFilter = new FieldKeyFilter(this);
  CreateControls();
  CreatePages();
  WireHandlers();
  for (SequenceControls& sequence : Sequences) {
    KeyFilter->Restrict(sequence.Edit, BitKeys);
    KeyFilter->Restrict(sequence.WidthEdit, WidthKeys);
    steadyCursor->Watch(sequence.Edit);
  }
  Files = new SessionFiles(
      this, {Sequences[0].Edit, Sequences[1].Edit},
      {[this](bool withPlace) { return CurrentSession(withPlace); },
       [this](const torival::SessionState& session) { ApplySession(session); },
       [this] { Recalculate(); }});
  Growth.emplace(this, QSize(ClientWidth, ClientHeight),
                 std::vector<QWidget*>{SignalChart, SpectrumChart});
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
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

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (Growth) Growth->Apply(size());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Files->Remember();
  QWidget::closeEvent(event);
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      IsDefaultButtonKey(watched, static_cast<const QKeyEvent&>(*event))) {
    // The window's default button: Enter anywhere but on a button recalculates, and an editable
    // combo box never sees the key, so it adds nothing to its list.
    RunGuarded(this, [this] { Recalculate(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void MainWindow::FirstActivation() {
  Sequences[0].Edit->setFocus();
  Recalculate();
  Recalculate();
}

void MainWindow::SequenceEdited(std::size_t which) {
  ShowCount(Sequences.at(which).Counter, Sequences.at(which).Edit->text().length());
}

void MainWindow::FillRandom() {
  Sequences[0].Edit->setText(ToQString(torival::RandomBits(RandomState)));
  Recalculate();
}

void MainWindow::ChooseColour(std::size_t which) {
  ClickLabel* swatch = Sequences.at(which).Swatch;
  // One dialog for both swatches; it opens on the colour last accepted in it, not the swatch's.
  ColourDialog->setCurrentColor(AcceptedColour);
  if (ColourDialog->exec() == QDialog::Accepted) {
    AcceptedColour = ColourDialog->currentColor();
    SetSwatchColour(swatch, AcceptedColour);
  }
  Recalculate();
}

void MainWindow::ApplyPenStyle(std::size_t which) {
  const SequenceControls& sequence = Sequences.at(which);
  for (QCPGraph* series : {sequence.SpectrumSeries, sequence.SignalSeries}) {
    QPen pen = series->pen();
    pen.setStyle(ToQtPenStyle(sequence.StyleBox->LineStyle()));
    series->setPen(pen);
  }
  RedrawCharts();
}

void MainWindow::ApplyPenWidth(std::size_t which) {
  const SequenceControls& sequence = Sequences.at(which);
  SetSeriesWidth(sequence.SpectrumSeries, sequence.WidthStepper->Position());
  SetSeriesWidth(sequence.SignalSeries, sequence.WidthStepper->Position());
  RedrawCharts();
}

void MainWindow::GridToggled() {
  ShowGrids(*SpectrumChart, GridCheck->isChecked());
  ShowGrids(*SignalChart, GridCheck->isChecked());
  RedrawCharts();
}

void MainWindow::ShowTheory() {
  Shown.TheoryShown = TheoryCheck->isChecked();
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    SequenceControls& sequence = Sequences[i];
    const CalcState::Sequence& calc = Calc.Sequences[i];
    std::vector<torival::TheoryPoint>& theory = Shown.Sequences[i].Theory;
    // Only beside a spectrum that is shown: none for an empty sequence or a cancelled run.
    if (Shown.TheoryShown && sequence.SpectrumCurve.Shown && calc.Levels.size() > 1) {
      theory = torival::ExpectedSpectrum(calc.Code, calc.Levels.size() - 1);
      sequence.Theory->Show(theory, SwatchColour(sequence.Swatch));
    } else {
      theory.clear();
      sequence.Theory->Hide();
    }
  }
}

void MainWindow::CopyCodedForm(std::size_t kind) {
  const QString text = ToQString(Calc.CodedForms.at(kind));
  QLineEdit* field = Sequences[1].Edit;
  // A cut form would be plotted as a code that is not the one shown.
  if (text.size() > field->maxLength()) {
    ShowNotice(ToQString(torival::DoesNotFitNotice(static_cast<std::size_t>(text.size()),
                                                   static_cast<std::size_t>(field->maxLength()))));
    return;
  }
  field->setText(text);
}

void MainWindow::CodedFormMenuRequested(const ResultField* field, const QPoint& globalPosition) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("CodedFormMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(QStringLiteral("Копировать"));
  connect(copy, &QAction::triggered, this,
          [field] { QGuiApplication::clipboard()->setText(field->text()); });
  menu->popup(globalPosition);
}

void MainWindow::PrintWindow() {
  PrintOnDefaultPrinter(grab().toImage(), QString::fromUtf8(WindowCaption));
}

void MainWindow::PrintInto(QPagedPaintDevice& device) {
  PrintWindowImage(device, grab().toImage());
}

// ---------------------------------------------------------------------------------------------
// The controls as a session and back

QColor MainWindow::SwatchColour(const QLabel* swatch) {
  return swatch->palette().color(QPalette::Window);
}

void MainWindow::SetSwatchColour(QLabel* swatch, const QColor& colour) {
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, colour);
  swatch->setPalette(palette);
}

torival::SessionState MainWindow::CurrentSession(bool withPlace) const {
  torival::SessionState session;
  const torival::RecalcInput settings = Settings();
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    const torival::Sequence which = torival::SequenceAt(i);
    session.Sequences[i].Text = settings.Sequences[i].Text;
    session.Sequences[i].Code = torival::LineCodeOfText(settings.Sequences[i].CodeText, which)
                                    .value_or(torival::FallbackLineCode(which));
  }
  session.Commas = CommasCheck->isChecked();
  session.Grid = GridCheck->isChecked();
  session.Theory = TheoryCheck->isChecked();
  for (const torival::CodedFormKind& kind : torival::CodedFormKinds()) {
    if (kind.Tab == CodedFormPages->currentIndex()) session.Tab = kind.Key;
  }
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    const SequenceControls& sequence = Sequences[i];
    const auto style = static_cast<std::size_t>(sequence.StyleBox->LineStyle());
    session.Sequences[i].Pen = {
        SwatchColour(sequence.Swatch).rgb() & 0xFFFFFFU,
        torival::PenStyleKinds()[std::min(style, torival::PenStyleKinds().size() - 1)].Key,
        sequence.WidthStepper->Position()};
  }
  if (withPlace) session.Window = torival::WindowPlace{pos().x(), pos().y()};
  return session;
}

void MainWindow::ApplySession(const torival::SessionState& session) {
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    Sequences[i].Edit->setText(ToQString(session.Sequences[i].Text));
    Sequences[i].CodeBox->setCurrentIndex(torival::LineCodeNumber(session.Sequences[i].Code) - 1);
  }
  CommasCheck->setChecked(session.Commas);
  GridCheck->setChecked(session.Grid);
  GridToggled();
  TheoryCheck->setChecked(session.Theory);
  for (const torival::CodedFormKind& kind : torival::CodedFormKinds()) {
    if (kind.Key == session.Tab) CodedFormPages->setCurrentIndex(kind.Tab);
  }
  const auto styles = torival::PenStyleKinds();
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    SequenceControls& sequence = Sequences[i];
    const torival::SessionPen& pen = session.Sequences[i].Pen;
    SetSwatchColour(sequence.Swatch, QColor::fromRgb(pen.Colour));
    for (std::size_t s = 0; s < styles.size(); ++s) {
      if (styles[s].Key == pen.Style) sequence.StyleBox->SetLineStyle(static_cast<PenStyle>(s));
    }
    ApplyPenStyle(i);
    sequence.WidthStepper->SetPosition(pen.Width);
    ApplyPenWidth(i);
  }
  // The place only where a screen still shows it: a monitor may have gone since.
  if (session.Window) {
    const QPoint place(session.Window->X, session.Window->Y);
    if (QGuiApplication::screenAt(place + QPoint(20, 20)) != nullptr) {
      move(place);
      Placed = true;
    }
  }
}

void MainWindow::OpenFile(const QString& path, QLineEdit* field) {
  Files->OpenFile(path, field);
}

bool MainWindow::SaveSessionFile(const QString& path) {
  return Files->SaveSessionFile(path);
}

QString MainWindow::RememberIn(const QString& path) {
  return Files->RememberIn(path);
}

// ---------------------------------------------------------------------------------------------
// The recalculation

void MainWindow::Recalculate() {
  // Remembered however the run ends: what was typed is kept even when it is refused.
  struct RememberAfter {
    const MainWindow* Window;
    ~RememberAfter() { Window->Files->Remember(); }
  } rememberAfter{this};
  ++Runs;
  const WaitCursor waiting;
  SetPenWidths();
  ResetSeries();
  // Each stage is shown as it is done, so that an error leaves what came before it. The curves
  // are the window's own to compute, from its cache.
  torival::Recalculate(Settings(), [this](torival::RecalcStage stage, torival::RecalcResult& run) {
    if (stage == torival::RecalcStage::Rules) ShowInputs(run);
    if (stage == torival::RecalcStage::Forms) ShowCodedForms(run);
    if (stage != torival::RecalcStage::Codes) return;
    for (std::size_t i = 0; i < Sequences.size(); ++i) {
      torival::SequenceResult& sequence = run.Sequences[i];
      ShowCode(Sequences[i].CodeBox, sequence.Code);
      Calc.Sequences[i] = {std::move(sequence.Levels), sequence.Code};
    }
  });
  ShowCurves();
  ShowTheory();
  // A zoomed or fitted chart shows the new curves from the design view.
  SignalExplorer->RestoreDesignView();
  SpectrumExplorer->RestoreDesignView();
  RedrawCharts();
  Sequences[0].Edit->setFocus();
}

void MainWindow::SetPenWidths() {
  for (const SequenceControls& sequence : Sequences) {
    SetSeriesWidth(sequence.SpectrumSeries, sequence.WidthStepper->Position());
    SetSeriesWidth(sequence.SignalSeries, sequence.WidthStepper->Position());
    // A typed 0 or 55 is clamped; the fields then show the widths in force.
    sequence.WidthStepper->SetPosition(sequence.WidthStepper->Position());
  }
}

void MainWindow::ResetSeries() {
  for (SequenceControls& sequence : Sequences) {
    const QColor colour = SwatchColour(sequence.Swatch);
    for (QCPGraph* series : {sequence.SignalSeries, sequence.SpectrumSeries}) {
      // The series' own points stay with their curve, to be shown again if nothing changed.
      series->setData(QSharedPointer<QCPGraphDataContainer>::create());
      SetSeriesColour(series, colour);
    }
    sequence.SignalCurve.Shown = false;
    sequence.SpectrumCurve.Shown = false;
    sequence.Theory->Hide();
  }
  Shown.Sequences = {};
  // An error later in the run leaves the charts as far as they got, so show them empty now.
  RedrawCharts();
}

torival::RecalcInput MainWindow::Settings() const {
  torival::RecalcInput settings;
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    settings.Sequences[i].Text = Sequences[i].Edit->text().toStdString();
    settings.Sequences[i].CodeText = Sequences[i].CodeBox->currentText().toStdString();
    settings.Sequences[i].Parts = {.Waveform = false, .Spectrum = false};
  }
  settings.Commas = CommasCheck->isChecked();
  return settings;
}

void MainWindow::ShowInputs(const torival::RecalcResult& run) {
  if (run.BothDefaulted) {
    Sequences[0].Edit->setText(ToQString(run.Sequences[0].Text));
    Sequences[1].Edit->setText(ToQString(run.Sequences[1].Text));
  } else if (run.Sequence1WasShort) {
    ShowNotice(ToQString(torival::ShortSequenceMessage));
    Sequences[0].Edit->setText(ToQString(run.Sequences[0].Text));
  }
}

void MainWindow::ShowCodedForms(const torival::RecalcResult& run) {
  for (std::size_t i = 0; i < run.Pages.size(); ++i) {
    Calc.CodedForms.at(i) = run.Pages[i].Plain;
    Pages.at(i).Field->setText(ToQString(run.Pages[i].Shown));
  }
}

void MainWindow::ShowCurves() {
  const auto job = [this](Curve& curve, std::size_t i, bool spectrum) {
    return CurveJob{&curve, &Calc.Sequences[i].Levels, Calc.Sequences[i].Code, spectrum};
  };
  const CurveJob jobs[] = {
      job(Sequences[0].SignalCurve, 0, false), job(Sequences[0].SpectrumCurve, 0, true),
      job(Sequences[1].SignalCurve, 1, false), job(Sequences[1].SpectrumCurve, 1, true)};
  UpdateCurves(jobs, this, Pacing);
  // In drawing order: a curve a cancel left invalid ends the run with the charts as far as they
  // got.
  auto show = [this](QCPGraph* series, Curve& curve) {
    if (!curve.Valid) {
      RedrawCharts();
      throw RunCancelled();
    }
    curve.Shown = true;
    series->setData(curve.Data);
  };
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    SequenceControls& sequence = Sequences[i];
    Curve& signal = sequence.SignalCurve;
    show(sequence.SignalSeries, signal);
    const int64_t samples = signal.Trace.SampleCount();
    const double end = samples > 0 ? signal.Trace.Sample(samples - 1).X : 0.0;
    signal.ShowColumns(0.0, end, SignalColumns());
    Shown.Sequences[i].Signal = signal.Trace;
    show(sequence.SpectrumSeries, sequence.SpectrumCurve);
    Shown.Sequences[i].Spectrum = sequence.SpectrumCurve.Points;
  }
}

int MainWindow::SignalColumns() const {
  return std::max(1, static_cast<int>(std::ceil(SignalChart->axisRect()->width() *
                                                SignalChart->devicePixelRatioF())));
}

void MainWindow::FitSignalsToView() {
  const QCPRange keys = SignalChart->xAxis->range();
  for (SequenceControls& sequence : Sequences) {
    Curve& curve = sequence.SignalCurve;
    if (curve.Shown) curve.ShowColumns(keys.lower, keys.upper, SignalColumns());
  }
}

void MainWindow::RedrawCharts() {
  for (QCustomPlot* chart : {SpectrumChart, SignalChart}) {
    chart->replot(QCustomPlot::rpQueuedReplot);
  }
}
