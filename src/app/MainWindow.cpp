#include "MainWindow.h"


#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "ChartPanel.h"
#include "ClickLabel.h"
#include "CodedFormPanel.h"
#include "ErrorBox.h"
#include "FieldKeys.h"
#include "LineStyleComboBox.h"
#include "Look.h"
#include "PrintImage.h"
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
  WireHandlers();
  for (SequenceControls& sequence : Sequences) {
    KeyFilter->Restrict(sequence.Edit, BitKeys);
    KeyFilter->Restrict(sequence.WidthEdit, WidthKeys);
    steadyCursor->Watch(sequence.Edit);
  }
  Files = new SessionFiles(this, {Sequences[0].Edit, Sequences[1].Edit},
                           {[this](bool withPlace) { return CurrentSession(withPlace); },
                            [this](const torival::SessionState& session) { ApplySession(session); },
                            [this] { Recalculate(); }});
  Growth.emplace(this, QSize(ClientWidth, ClientHeight),
                 std::vector<QWidget*>{Charts->Signal(), Charts->Spectrum()});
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
  Charts->SetStyle(which, ToQtPenStyle(Sequences.at(which).StyleBox->LineStyle()));
  Charts->Redraw();
}

void MainWindow::ApplyPenWidth(std::size_t which) {
  Charts->SetWidth(which, Sequences.at(which).WidthStepper->Position());
  Charts->Redraw();
}

void MainWindow::GridToggled() {
  Charts->ShowGrid(GridCheck->isChecked());
}

void MainWindow::ShowTheory() {
  Charts->ShowTheory(TheoryCheck->isChecked(), Calc);
}

void MainWindow::PrintWindow() {
  PrintOnDefaultPrinter(grab().toImage(), QString::fromUtf8(WindowCaption));
}

void MainWindow::PrintInto(QPagedPaintDevice& device) {
  PrintWindowImage(device, grab().toImage());
}

// ---------------------------------------------------------------------------------------------
// Sessions: the controls' binding is in WindowSession.cpp, the files in SessionFiles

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
  SetPens();
  // An error later in the run leaves the charts as far as they got, so they are emptied now.
  Charts->Clear();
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
  Charts->ShowCurves(Calc, this, Pacing);
  ShowTheory();
  // A zoomed or fitted chart shows the new curves from the design view.
  Charts->RestoreDesignViews();
  Charts->Redraw();
  Sequences[0].Edit->setFocus();
}

void MainWindow::SetPens() {
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    const SequenceControls& sequence = Sequences[i];
    Charts->SetWidth(i, sequence.WidthStepper->Position());
    Charts->SetColour(i, SwatchColour(sequence.Swatch));
    // A typed 0 or 55 is clamped; the fields then show the widths in force.
    sequence.WidthStepper->SetPosition(sequence.WidthStepper->Position());
  }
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
  for (std::size_t i = 0; i < run.Pages.size(); ++i) Calc.CodedForms.at(i) = run.Pages[i].Plain;
  Forms->ShowForms(run.Pages);
}
