#include "MainWindow.h"

#include <QDir>
#include <cmath>
#include <QFileInfo>

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolTip>

#include "ChartPanel.h"
#include "ClickLabel.h"
#include "CodedFormPanel.h"
#include "ColourSwatch.h"
#include "CompareWindow.h"
#include "ConventionsButton.h"
#include "ErrorBox.h"
#include "ExerciseWindow.h"
#include "FieldKeys.h"
#include "LineStyleComboBox.h"
#include "Look.h"
#include "PrintImage.h"
#include "PropertiesPage.h"
#include "ReplacedBar.h"
#include "ReportDialog.h"
#include "FileDialogs.h"
#include "StepWindow.h"
#include "tool/Controls.h"
#include "tool/ReportPaper.h"
#include "SessionFiles.h"
#include "Text.h"
#include "UpDown.h"
#include "WindowSession.h"
#include "recalc/Notices.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(ToQString(WindowCaption));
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
  Controls = BuildControls(this, Calc);
  WireHandlers();
  for (SequenceControls& sequence : Controls.Sequences) {
    KeyFilter->Restrict(sequence.Edit, BitKeys);
    KeyFilter->Restrict(sequence.WidthEdit, WidthKeys);
    steadyCursor->Watch(sequence.Edit);
  }
  // The filter keeps the design's rule, and says it beside the counter for a moment.
  connect(KeyFilter, &FieldKeyFilter::Dropped, this, [this](QLineEdit* field) {
    for (const SequenceControls& sequence : Controls.Sequences) {
      if (sequence.Edit != field) continue;
      const QLabel* counter = sequence.Counter;
      QToolTip::showText(counter->mapToGlobal(QPoint(counter->width() / 2, counter->height())),
                         ToQString(torival::TextOf("input.onlyBits")), sequence.Counter, {},
                         torival::HintMs);
    }
  });
  Files = new SessionFiles(this, {Controls.Sequences[0].Edit, Controls.Sequences[1].Edit},
                           {[this](bool withPlace) { return CurrentSession(withPlace); },
                            [this](const torival::SessionState& session) { ApplySession(session); },
                            [this] { Recalculate(); },
                            [this](const std::string& test) { Controls.Exercises->OpenTest(test); }});
  Comparison = new CompareWindow(this, Controls.CompareButton, Controls.Charts, [this] { return CurrentSession(); });
  // «Язык / Language», in the background's menu after the sessions' actions.
  auto* languages = new QMenu(ToQString(torival::TextOf("language.choice")), this);
  languages->setObjectName(QStringLiteral("LanguageMenu"));
  auto* group = new QActionGroup(languages);
  for (const torival::LanguageKind& kind : torival::LanguageKinds) {
    QAction* action = languages->addAction(ToQString(kind.Name));
    action->setObjectName(QStringLiteral("Language_") + ToQString(kind.Code));
    action->setCheckable(true);
    action->setChecked(kind.Which == torival::CurrentLanguage());
    group->addAction(action);
    const torival::Language language = kind.Which;
    connect(action, &QAction::triggered, this, [this, language] {
      if (language == torival::CurrentLanguage()) return;
      ChosenLanguage = language;
      emit LanguageChosen(language);
    });
  }
  addAction(languages->menuAction());
  Growth.emplace(this, QSize(ClientWidth, ClientHeight),
                 std::vector<QWidget*>{Controls.Charts->Signal(), Controls.Charts->Spectrum()});
  // Ctrl+plus and Ctrl+minus (Ctrl+= where plus needs Shift) for a projector, Ctrl+0 back.
  const auto zoom = [this](const QList<QKeySequence>& keys, const char* name, int steps) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, Guarded(this, [this, steps] {
              SetScale(steps == 0 ? 1.0 : torival::PresentationScaleAfter(Scale, steps));
            }));
  };
  zoom({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, "ZoomInAction", 1);
  zoom({QKeySequence::ZoomOut}, "ZoomOutAction", -1);
  zoom({QKeySequence(Qt::CTRL | Qt::Key_0)}, "ZoomResetAction", 0);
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
  if (Growth) Growth->Apply(size(), Scale);
}

void MainWindow::SetScale(double scale) {
  if (scale == Scale) return;
  Scale = scale;
  Controls.Charts->SetScale(scale);
  // The window as large as the size asks, within the screen it is on.
  QSize wanted(static_cast<int>(std::lround(ClientWidth * scale)), static_cast<int>(std::lround(ClientHeight * scale)));
  if (const QScreen* screen = this->screen()) wanted = wanted.boundedTo(screen->availableGeometry().size());
  if (Growth) Growth->Apply(size(), Scale);
  resize(wanted);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Asked for while a run computes: carried out when it ends, or is cancelled.
  if (LongRunInProgress()) {
    event->ignore();
    DeferClose(this);
    return;
  }
  Files->RememberOnClose();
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
    // From a code box or a check box the keyboard stays where it is, to step on from there. A
    // key the focused widget ignores reaches here again through its parents: the focus says
    // where it was pressed.
    QWidget* widget = QApplication::focusWidget();
    const bool stay = widget != nullptr && (qobject_cast<QCheckBox*>(widget) != nullptr ||
                                            qobject_cast<QComboBox*>(widget) != nullptr ||
                                            qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr);
    RunGuarded(this, [this, stay] { Recalculate(stay ? FocusAfterRun::Stay : FocusAfterRun::FirstField); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void MainWindow::WireHandlers() {
  connect(Controls.RecalculateButton, &QPushButton::clicked, this,
          Guarded(this, [this] { Recalculate(); }));
  connect(Controls.CommasCheck, &QCheckBox::clicked, this,
          Guarded(this, [this] { Recalculate(FocusAfterRun::Stay); }));
  connect(Controls.QuitButton, &QPushButton::clicked, this, Guarded(this, [this] { close(); }));
  connect(Controls.PrintButton, &QPushButton::clicked, this,
          Guarded(this, [this] { PrintWindow(); }));
  connect(Controls.ReportButton, &QPushButton::clicked, this,
          Guarded(this, [this] { WriteReport(); }));
  connect(Controls.RandomBitsLink, &ClickLabel::Click, this,
          Guarded(this, [this] { FillRandom(); }));
  connect(Controls.GridCheck, &QCheckBox::clicked, this, Guarded(this, [this] { GridToggled(); }));
  connect(Controls.TheoryCheck, &QCheckBox::clicked, this, Guarded(this, [this] {
            ShowTheory();
            Controls.Charts->Redraw();
          }));
  for (std::size_t i = 0; i < Controls.Sequences.size(); ++i) {
    const SequenceControls& sequence = Controls.Sequences[i];
    // A run from a code box leaves the keyboard there, so that the arrows step through the codes.
    connect(sequence.CodeBox, &QComboBox::activated, this,
            Guarded(this, [this] { Recalculate(FocusAfterRun::Stay); }));
    connect(sequence.CodeBox->lineEdit(), &QLineEdit::textEdited, this,
            Guarded(this, [this] { Recalculate(FocusAfterRun::Stay); }));
    connect(sequence.Rules, &ConventionsButton::Changed, this, Guarded(this, [this, i] {
              ShowRules(Controls.Sequences[i], torival::SequenceAt(i));
              Recalculate(FocusAfterRun::Stay);
            }));
    connect(sequence.Edit, &QLineEdit::textChanged, this,
            Guarded(this, [this, i] { SequenceEdited(i); }));
    connect(sequence.Swatch, &ClickLabel::Click, this,
            Guarded(this, [this, i] { ChooseColour(i); }));
    connect(sequence.StyleBox, &LineStyleComboBox::Change, this,
            Guarded(this, [this, i] { ApplyPen(i); }));
    // Pressed or clicked, an arrow sets the width the stepper shows.
    for (auto signal : {&UpDown::Changing, &UpDown::Click}) {
      connect(sequence.WidthStepper, signal, this, Guarded(this, [this, i] { ApplyPen(i); }));
    }
  }
}

void MainWindow::FirstActivation() {
  Controls.Sequences[0].Edit->setFocus();
  Recalculate();
  Recalculate();
}

void MainWindow::SequenceEdited(std::size_t which) {
  ShowCount(Controls.Sequences.at(which));
}

void MainWindow::FillRandom() {
  Controls.Replaced->Replace(0, ToQString(torival::RandomBits(RandomState)),
                             torival::ReplacedBy::RandomBits);
  Recalculate();
}

void MainWindow::ChooseColour(std::size_t which) {
  ColourSwatch* swatch = Controls.Sequences.at(which).Swatch;
  // One dialog for both swatches; it opens on the colour last accepted in it, not the swatch's.
  Controls.ColourDialog->setCurrentColor(AcceptedColour);
  if (Controls.ColourDialog->exec() == QDialog::Accepted) {
    AcceptedColour = Controls.ColourDialog->currentColor();
    swatch->SetColour(AcceptedColour);
  }
  Recalculate();
}

void MainWindow::ApplyPen(std::size_t which) {
  ShowPen(Controls, which);
  Controls.Charts->Redraw();
}

void MainWindow::GridToggled() {
  Controls.Charts->ShowGrid(Controls.GridCheck->isChecked());
}

void MainWindow::ShowTheory() {
  Controls.Charts->ShowTheory(Controls.TheoryCheck->isChecked(), Calc);
}

void MainWindow::PrintWindow() {
  if (HasDefaultPrinter()) {
    PrintOnDefaultPrinter(PrintedImage(), ToQString(WindowCaption));
    return;
  }
  // Without a printer the same page goes into a PDF, rather than nowhere.
  const QString path = AskSavePath(this, ToQString(torival::TextOf("print.asPdf")),
                                   ToQString(torival::TextOf("file.printed")) + QStringLiteral(".pdf"),
                                   {ToQString(torival::TextOf("chart.pdfFilter"))}, QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  WriteFileOrSay(this, path, PrintedPdf(PrintedImage(), ToQString(WindowCaption)));
}

void MainWindow::WriteReport() {
  ReportDialog dialog(this, Report);
  if (dialog.exec() != QDialog::Accepted) return;
  Report = dialog.Head();
  const QString path = AskSavePath(this, ToQString(torival::TextOf("report.saveTitle")),
                                   ToQString(torival::TextOf("report.fileName")) + QStringLiteral(".pdf"),
                                   {ToQString(torival::TextOf("chart.pdfFilter"))}, QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  torival::ReportExtras extras;
  extras.Variant = Controls.Exercises->ShownVariant();
  extras.Step = Controls.Steps->ShownStep();
  extras.Compared = Comparison->Compared();
  std::string pdf;
  {
    const WaitCursor waiting;
    pdf = torival::SessionReportPdf(CurrentSession(), extras);
  }
  WriteFileOrSay(this, path, pdf);
}

void MainWindow::PrintInto(QPagedPaintDevice& device) {
  PrintWindowImage(device, PrintedImage());
}

QImage MainWindow::PrintedImage() {
  const QImage window = grab().toImage();
  // The properties' table goes below the window unless its page is the one shown.
  if (Controls.Properties->IsShown()) return window;
  return StackedImage(window, Controls.Properties->Table()->grab().toImage(),
                      palette().color(backgroundRole()));
}

// ---------------------------------------------------------------------------------------------
// Sessions: the controls' binding is in WindowSession, the files in SessionFiles

void MainWindow::OpenFile(const QString& path, QLineEdit* field) {
  Files->OpenFile(path, field);
}

torival::SessionState MainWindow::CurrentSession(bool withPlace) const {
  torival::SessionState session = SessionOf(Controls);
  if (withPlace) session.Window = torival::WindowPlace{pos().x(), pos().y()};
  session.Lang = ChosenLanguage;
  session.Report = Report;
  session.Scale = Scale;
  return session;
}

void MainWindow::ApplySession(const torival::SessionState& session) {
  ShowSession(Controls, session);
  Report = session.Report;
  SetScale(session.Scale);
  // The place only where a screen still shows it: a monitor may have gone since.
  if (session.Window) {
    const QPoint place(session.Window->X, session.Window->Y);
    if (QGuiApplication::screenAt(place + QPoint(20, 20)) != nullptr) {
      move(place);
      Placed = true;
    }
  }
}

bool MainWindow::SaveSessionFile(const QString& path) {
  return Files->SaveSessionFile(path);
}

QString MainWindow::RememberIn(const QString& path) {
  // A test being sat is kept beside the session, at every answer.
  Controls.Exercises->RememberTestIn(QFileInfo(path).dir().filePath(QStringLiteral("last") +
                                                                    ToQString(torival::SittingSuffix)));
  return Files->RememberIn(path);
}

void MainWindow::SetLanguageChoice(std::optional<torival::Language> language) {
  ChosenLanguage = language;
}

// ---------------------------------------------------------------------------------------------
// The recalculation

void MainWindow::Recalculate(FocusAfterRun after) {
  // Remembered however the run ends: what was typed is kept even when it is refused.
  struct RememberAfter {
    MainWindow* Window;
    ~RememberAfter() { Window->Files->Remember(); }
  } rememberAfter{this};
  ++Runs;
  const WaitCursor waiting;
  SetPens(Controls);
  // An error later in the run leaves the charts as far as they got, so they are emptied now.
  Controls.Charts->Clear();
  ShowProperties(false);
  // Each stage is shown as it is done, so that an error leaves what came before it. The curves
  // are the window's own to compute, from its cache.
  try {
    RunStages();
  } catch (const torival::NotADigitError& error) {
    // The design's text, and where the character stands, selected in its field.
    PointAt(error);
    throw torival::RunError(std::string(error.what()) + ".\n" +
                            torival::NotABitNotice(error.Sequence, error.Position));
  }
  Controls.Charts->ShowCurves(Calc, this, Pacing);
  ShowProperties(true);
  ShowTheory();
  // A zoomed or fitted chart shows the new curves from the design view.
  Controls.Charts->RestoreDesignViews();
  Controls.Charts->Redraw();
  if (after == FocusAfterRun::FirstField) Controls.Sequences[0].Edit->setFocus();
}

void MainWindow::PointAt(const torival::NotADigitError& error) {
  if (error.Sequence < 1 || error.Sequence > 2) return;
  QLineEdit* field = Controls.Sequences[static_cast<std::size_t>(error.Sequence - 1)].Edit;
  // Every character before it is an ASCII digit: its place in the field's text is its position.
  const auto at = static_cast<qsizetype>(error.Position - 1);
  if (at >= field->text().size()) return;
  field->setFocus();
  field->setSelection(static_cast<int>(at), field->text().at(at).isHighSurrogate() ? 2 : 1);
}

void MainWindow::RunStages() {
  torival::Recalculate(
      SettingsOf(Controls), [this](torival::RecalcStage stage, const torival::RecalcResult& run) {
        if (stage == torival::RecalcStage::Rules) ShowInputs(Controls, run);
        if (stage == torival::RecalcStage::Forms) ShowCodedForms(run);
        if (stage != torival::RecalcStage::Codes) return;
        for (std::size_t i = 0; i < Controls.Sequences.size(); ++i) {
          const torival::SequenceResult& sequence = run.Sequences[i];
          ShowCode(Controls, i, sequence.Code);
          Calc.Sequences[i] = {sequence.Levels, sequence.Coding(), sequence.Text.size()};
          Calc.Steps.Sequences[i] = {sequence.Text, sequence.Coding(), sequence.CarriedBefore};
        }
      });
}

void MainWindow::ShowProperties(bool measured) {
  std::array<std::optional<torival::SignalProperties>, 2> properties;
  std::array<QColor, 2> colours;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    const torival::ShownSequence& shown = Controls.Charts->Curves().Sequences[i];
    // None for an empty sequence: it has no spectrum.
    if (measured && !shown.Spectrum.empty()) {
      properties[i] = torival::PropertiesOf(shown.Signal, Calc.Sequences[i].Bits, shown.Spectrum);
    }
    colours[i] = Controls.Sequences[i].Swatch->Colour();
  }
  Controls.Properties->Show(
      properties, {Calc.Sequences[0].Coding.Code, Calc.Sequences[1].Coding.Code}, colours);
}

void MainWindow::ShowCodedForms(const torival::RecalcResult& run) {
  for (std::size_t i = 0; i < run.Pages.size(); ++i) Calc.CodedForms.at(i) = run.Pages[i].Plain;
  Controls.Forms->ShowForms(run.Pages, run.Sequences[0].Text);
}
