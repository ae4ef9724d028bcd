#include "TF1.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "Charts.h"
#include "ClickLabel.h"
#include "DrawComboBox.h"
#include "ErrorBox.h"
#include "Look.h"
#include "PrintImage.h"
#include "ResultField.h"
#include "Text.h"
#include "UpDown.h"
#include "coding/BlockCodes.h"
#include "coding/Scramble.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/Waveform.h"

namespace {

QColor SwatchColour(const QLabel* swatch) {
  return swatch->palette().color(QPalette::Window);
}

/**
 * Shows a code's item in a combo box without raising its change event. The current item is kept
 * in step with the text, so that leaving the field later does not count as picking an item.
 */
void ShowCode(QComboBox* box, float code) {
  const QSignalBlocker blocker(box);
  box->setCurrentIndex(static_cast<int>(code) - 1);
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
 * Hands points to a series through a buffer that outlives the run. The series shares the
 * buffer's storage until it is emptied at the next run, after which the buffer is refilled in
 * place: millions of points then need no fresh memory.
 */
void SetSeriesPoints(QCPGraph* series, const std::vector<torival::SamplePoint>& points,
                     QVector<QCPGraphData>& buffer) {
  buffer.resize(static_cast<qsizetype>(points.size()));
  QCPGraphData* out = buffer.data();
  for (const torival::SamplePoint& p : points) *out++ = QCPGraphData(p.X, p.Y);
  series->data()->set(buffer, true);
}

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

/** Keys the bit fields let through: backspace, Enter, Esc, "0" and "1". */
constexpr const char* BitKeys =
    "\b\r\x1b"
    "01";
/** Keys the pen-width fields let through: as the bit fields, plus "2" to "5". */
constexpr const char* WidthKeys =
    "\b\r\x1b"
    "012345";

}  // namespace

struct TF1::SeriesBuffers {
  QHash<const QCPGraph*, QVector<QCPGraphData>> Points;
};

TF1::TF1(QWidget* parent) : QWidget(parent), Buffers(std::make_unique<SeriesBuffers>()) {
  setObjectName(QStringLiteral("F1"));
  setWindowTitle(QString::fromUtf8(WindowCaption));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(MakeAppIcon());
  setFont(DesignFont(13));
  setBackgroundRole(QPalette::Midlight);
  setAutoFillBackground(true);
  resize(ClientWidth, ClientHeight);
  CreateControls();
  CreatePages();
  WireHandlers();
  qApp->installEventFilter(this);
}

TF1::~TF1() = default;

// ---------------------------------------------------------------------------------------------
// Window events

bool TF1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate && !Activated) {
    Activated = true;
    RunGuarded(this, [this] { FormActivate(); });
  }
  return handled;
}

void TF1::showEvent(QShowEvent* event) {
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

bool TF1::IsDefaultButtonKey(QObject* watched, const QKeyEvent& key) const {
  if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget != nullptr && widget->window() == this &&
         qobject_cast<QAbstractButton*>(widget) == nullptr;
}

bool TF1::TypedCharacter(const QKeyEvent& key, QChar& typed) {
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

bool TF1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  QChar typed;
  if ((watched == Edit1 || watched == Edit2 || watched == Edit5 || watched == Edit6) &&
      TypedCharacter(key, typed)) {
    if (watched == Edit1) Edit1KeyPress(typed);
    if (watched == Edit2) Edit2KeyPress(typed);
    if (watched == Edit5) Edit5KeyPress(typed);
    if (watched == Edit6) Edit6KeyPress(typed);
    if (typed.isNull()) return true;
  }
  if (IsDefaultButtonKey(watched, key)) {
    // The window's default button: Enter anywhere but on a button recalculates, and an editable
    // combo box never sees the key, so it adds nothing to its list.
    RunGuarded(this, [this] { BB1Click(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Handlers of the window as a whole

void TF1::FormActivate() {
  Edit1->setFocus();
  BB1Click();
  BB1Click();
}

void TF1::B1Click() {
  close();
}

void TF1::B2Click() {
  PrintOnDefaultPrinter(grab().toImage(), QString::fromUtf8(WindowCaption));
}

void TF1::PrintInto(QPagedPaintDevice& device) {
  PrintWindowImage(device, grab().toImage());
}

// ---------------------------------------------------------------------------------------------
// The recalculation

void TF1::BB1Click() {
  ++Runs;
  SetPenWidths();
  ResetSeries();
  Calc.SumRe = 0.0F;
  Calc.SumIm = 0.0F;
  PrepareInputs();
  const std::string sequence1 = Edit1->text().toStdString();
  ScrambleInto(sequence1, Edit3, Calc.Scramble135, torival::Scrambler135());
  ScrambleInto(sequence1, Edit8, Calc.Scramble13579, torival::Scrambler13579());
  ScrambleInto(sequence1, Edit9, Calc.Scramble246, torival::Scrambler246());
  ScrambleInto(sequence1, Edit10, Calc.Scramble2468, torival::Scrambler2468());
  Encode4B5B(Edit4, Edit1);
  EncodeHamming(Edit1, Edit7);
  Calc.Code1 = SelectLineCode(ComboBox1, torival::Sequence::First);
  MapSequence(Calc.Levels1, Calc.Code1);
  Calc.Code2 = SelectLineCode(ComboBox2, torival::Sequence::Second);
  MapSequence(Calc.Levels2, Calc.Code2);
  PlotWaveform(Series2, Calc.Levels1, Calc.Code1);
  PlotSpectrum(Series1, Calc.Levels1, Calc.Code1);
  PlotWaveform(Series4, Calc.Levels2, Calc.Code2);
  PlotSpectrum(Series3, Calc.Levels2, Calc.Code2);
  RedrawCharts();
  Edit1->setFocus();
}

void TF1::SetPenWidths() {
  SetSeriesWidth(Series1, UpDown1->Position());
  SetSeriesWidth(Series2, UpDown1->Position());
  SetSeriesWidth(Series3, UpDown2->Position());
  SetSeriesWidth(Series4, UpDown2->Position());
}

void TF1::ResetSeries() {
  const std::pair<QCPGraph*, QLabel*> order[] = {
      {Series2, Label11}, {Series4, Label12}, {Series1, Label11}, {Series3, Label12}};
  for (const auto& [series, swatch] : order) {
    series->data()->clear();
    SetSeriesColour(series, SwatchColour(swatch));
  }
  // An error later in the run leaves the charts as far as they got, so show them empty now.
  RedrawCharts();
}

void TF1::PrepareInputs() {
  const torival::PreparedInputs prepared =
      torival::ApplyInputRules(Edit1->text().toStdString(), Edit2->text().toStdString());
  if (prepared.BothDefaulted) {
    Edit1->setText(ToQString(torival::DefaultPattern));
    Edit2->setText(ToQString(torival::DefaultPattern));
  } else if (prepared.Sequence1WasShort) {
    ShowNotice(ToQString(torival::ShortSequenceMessage));
    Edit1->setText(ToQString(torival::DefaultPattern));
  }
  Calc.Levels1 = torival::LoadBits(Edit1->text().toStdString());
  Calc.Levels2 = torival::LoadBits(Edit2->text().toStdString());
  if (ComboBox1->currentText().isEmpty()) ShowCode(ComboBox1, torival::CodeMiller);
  if (ComboBox2->currentText().isEmpty()) ShowCode(ComboBox2, torival::CodeNrz);
}

int32_t TF1::geti(const QLineEdit* field, int32_t position) const {
  return torival::Geti(field->text().toStdString(), position);
}

void TF1::ScrambleInto(const std::string& sequence1, ResultField* field, std::string& plain,
                       const torival::ScramblerRow& row) {
  plain = torival::Scramble(sequence1, row);
  // The page shows the grouped form only; the plain one in between would never be seen.
  field->setText(ToQString(CheckBox1->isChecked() ? torival::GroupByEight(plain) : plain));
}

void TF1::Encode4B5B(ResultField* target, const QLineEdit* source) {
  torival::CodedForm form = torival::Code4B5B(source->text().toStdString(), CheckBox1->isChecked());
  Calc.Coded4B5B = std::move(form.Plain);
  target->setText(ToQString(form.Shown));
}

void TF1::EncodeHamming(const QLineEdit* source, ResultField* target) {
  torival::CodedForm form =
      torival::CodeHamming(source->text().toStdString(), CheckBox1->isChecked());
  Calc.CodedHamming = std::move(form.Plain);
  target->setText(ToQString(form.Shown));
}

float TF1::SelectLineCode(QComboBox* box, torival::Sequence sequence) {
  const float code = torival::LineCodeOfText(box->currentText().toStdString(), sequence)
                         .value_or(torival::FallbackLineCode(sequence));
  ShowCode(box, code);
  return code;
}

void TF1::MapSequence(std::vector<float>& levels, float code) {
  torival::MapLevels(levels, code, Calc.SumRe);
  Calc.BitIndex = static_cast<int32_t>(levels.size());
}

void TF1::PlotWaveform(QCPGraph* series, const std::vector<float>& levels, float code) {
  Calc.Omega = torival::SweepFrequencies().front();
  torival::PlotWaveform(levels, code, WaveBuffer);
  Calc.BitIndex = WaveBuffer.BitIndex;
  Calc.SampleTime = WaveBuffer.SampleTime;
  SetSeriesPoints(series, WaveBuffer.Points, Buffers->Points[series]);
}

void TF1::PlotSpectrum(QCPGraph* series, const std::vector<float>& levels, float code) {
  const torival::Spectrum spectrum = torival::PlotSpectrum(levels, code);
  if (!spectrum.Points.empty()) {
    Calc.Omega = torival::SweepEndFrequency();
    Calc.SumRe = spectrum.SumRe;
    Calc.SumIm = spectrum.SumIm;
    Calc.Amplitude = spectrum.Amplitude;
    Calc.BitIndex = static_cast<int32_t>(levels.size());
  }
  SetSeriesPoints(series, spectrum.Points, Buffers->Points[series]);
}

void TF1::RedrawCharts() {
  for (QCustomPlot* chart : {C1, C2}) {
    chart->xAxis->rescale();  // keeps the range while both series are empty
    chart->replot(QCustomPlot::rpQueuedReplot);
  }
}

// ---------------------------------------------------------------------------------------------
// Input sequences

void TF1::Edit1KeyPress(QChar& key) {
  if (!InSet(key, BitKeys)) key = QChar();
}

void TF1::Edit2KeyPress(QChar& key) {
  if (!InSet(key, BitKeys)) key = QChar();
}

void TF1::Edit5KeyPress(QChar& key) {
  if (!InSet(key, WidthKeys)) key = QChar();
}

void TF1::Edit6KeyPress(QChar& key) {
  if (!InSet(key, WidthKeys)) key = QChar();
}

void TF1::Edit1Change() {
  ShowCount(Label8, Edit1->text().length());
}

void TF1::Edit2Change() {
  ShowCount(Label9, Edit2->text().length());
}

void TF1::Label5Click() {
  Edit1->setText(ToQString(torival::RandomBits(RandomState)));
  BB1Click();
}

void TF1::ComboBox1Change() {
  BB1Click();
}

// ---------------------------------------------------------------------------------------------
// Display settings

void TF1::ChooseColour(QLabel* swatch) {
  // One dialog for both swatches; it opens on the colour last accepted in it, not the swatch's.
  ColorDialog1->setCurrentColor(AcceptedColour);
  if (ColorDialog1->exec() == QDialog::Accepted) {
    AcceptedColour = ColorDialog1->currentColor();
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, AcceptedColour);
    swatch->setPalette(palette);
  }
  BB1Click();
}

void TF1::Label11Click() {
  ChooseColour(Label11);
}

void TF1::Label12Click() {
  ChooseColour(Label12);
}

void TF1::ApplyPenStyle(const TLineStyleComboBox* picker, QCPGraph* spectrum, QCPGraph* signal) {
  for (QCPGraph* series : {spectrum, signal}) {
    QPen pen = series->pen();
    pen.setStyle(ToQtPenStyle(picker->LineStyle()));
    series->setPen(pen);
  }
  RedrawCharts();
}

void TF1::LineStyleComboBox1Change() {
  ApplyPenStyle(LineStyleComboBox1, Series1, Series2);
}

void TF1::LineStyleComboBox2Change() {
  ApplyPenStyle(LineStyleComboBox2, Series3, Series4);
}

void TF1::ApplyPenWidth(const UpDown* width, QCPGraph* spectrum, QCPGraph* signal) {
  SetSeriesWidth(spectrum, width->Position());
  SetSeriesWidth(signal, width->Position());
  RedrawCharts();
}

void TF1::UpDown1Changing() {
  ApplyPenWidth(UpDown1, Series1, Series2);
}

void TF1::UpDown1Click() {
  ApplyPenWidth(UpDown1, Series1, Series2);
}

void TF1::UpDown2Changing() {
  ApplyPenWidth(UpDown2, Series3, Series4);
}

void TF1::UpDown2Click() {
  ApplyPenWidth(UpDown2, Series3, Series4);
}

void TF1::CheckBox2Click() {
  ShowGrids(*C1, CheckBox2->isChecked());
  ShowGrids(*C2, CheckBox2->isChecked());
  RedrawCharts();
}

// ---------------------------------------------------------------------------------------------
// Copy markers: the plain coded form, never the grouped text of the page

void TF1::Label14Click() {
  Edit2->setText(ToQString(Calc.Scramble135));
}

void TF1::Label6Click() {
  Edit2->setText(ToQString(Calc.Scramble13579));
}

void TF1::Label16Click() {
  Edit2->setText(ToQString(Calc.CodedHamming));
}

void TF1::Label13Click() {
  Edit2->setText(ToQString(Calc.Scramble246));
}

void TF1::Label7Click() {
  Edit2->setText(ToQString(Calc.Scramble2468));
}

void TF1::Label15Click() {
  Edit2->setText(ToQString(Calc.Coded4B5B));
}
