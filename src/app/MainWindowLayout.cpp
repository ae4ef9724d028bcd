#include "MainWindow.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "ChartExplorer.h"
#include "Charts.h"
#include "ClickLabel.h"
#include "ErrorBox.h"
#include "LineStyleComboBox.h"
#include "Look.h"
#include "ResultField.h"
#include "Text.h"
#include "UpDown.h"
#include "WrapCheckBox.h"
#include "recalc/Catalogue.h"
#include "signal/BitInput.h"

// Where every control of the window stands, how it looks, and which handler it calls.

namespace {

const QColor Navy(0, 0, 128);

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

template <typename Widget>
Widget* Place(Widget* widget, const QString& name, QRect geometry, const QFont& font) {
  widget->setObjectName(name);
  widget->setGeometry(geometry);
  widget->setFont(font);
  return widget;
}

QLabel* CaptionLabel(QWidget* parent, const char* name, QRect geometry, const char* text) {
  auto* label =
      Place(new QLabel(QString::fromUtf8(text), parent), name, geometry, DesignFont(13, true));
  SetTextColour(label, Navy);
  return label;
}

ClickLabel* Swatch(QWidget* parent, const char* name, QRect geometry, const QColor& colour) {
  auto* swatch =
      Place(new ClickLabel(QStringLiteral("    "), parent), name, geometry, DesignFont(13));
  // A label takes the window's background role (a 3-D face); the swatch paints its own colour.
  swatch->setBackgroundRole(QPalette::Window);
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::red);
  swatch->setPalette(palette);
  return swatch;
}

QComboBox* CodeBox(QWidget* parent, const char* name, QRect geometry, torival::Sequence sequence) {
  auto* box = Place(new QComboBox(parent), name, geometry, DesignFont(11));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  const std::vector<std::string_view> texts = torival::LineCodeTexts(sequence);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    box->addItem(ToQString(texts[i]));
    box->setItemData(static_cast<int>(i),
                     ToQString(torival::LineCodeKinds().at(i).Rule()),
                     Qt::ToolTipRole);
  }
  box->setCurrentIndex(-1);
  box->setEditText(QString());
  return box;
}

QLineEdit* SequenceField(QWidget* parent, const char* name, QRect geometry) {
  auto* field = Place(new QLineEdit(parent), name, geometry, DesignFont(11));
  field->setMaxLength(static_cast<int>(torival::MaxSequenceLength));
  return field;
}

QCPGraph* AddSeries(QCustomPlot* chart, const char* name, const QColor& designColour) {
  QCPGraph* series = chart->addGraph();
  series->setObjectName(QString::fromLatin1(name));
  series->setPen(QPen(designColour, 1, Qt::SolidLine));
  series->setLineStyle(QCPGraph::lsLine);
  return series;
}

/**
 * Tabs with less padding around their captions, so that the six captions fit in one row of the
 * page control's width as they did in the design.
 */
class CompactTabStyle : public QProxyStyle {
 public:
  explicit CompactTabStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
    setParent(owner);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

void MainWindow::CreateControls() {
  Code1Caption = CaptionLabel(this, "Code1Caption", {20, 42, 134, 16}, "Тип кодирования:");
  Code1Caption->setToolTip(QStringLiteral("Значение по умолчанию \"Потенциальный код NRZ\""));
  SequencesCaption =
      CaptionLabel(this, "SequencesCaption", {0, 0, 226, 16}, "Входная последовательность:");
  Colour1Swatch = Swatch(this, "Colour1Swatch", {728, 18, 12, 16}, Qt::red);
  Colour2Swatch = Swatch(this, "Colour2Swatch", {732, 184, 12, 16}, QColor(0, 0, 160));
  Sequence1Caption = CaptionLabel(this, "Sequence1Caption", {6, 20, 13, 16}, "1:");
  Sequence2Caption = CaptionLabel(this, "Sequence2Caption", {6, 184, 13, 16}, "2:");
  Code2Caption = CaptionLabel(this, "Code2Caption", {20, 208, 134, 16}, "Тип кодирования:");
  RandomBitsLink = Place(new ClickLabel(QStringLiteral("Произвольно"), this), "RandomBitsLink",
                         {620, 0, 101, 16}, DesignFont(13, true));
  SetTextColour(RandomBitsLink, Navy);
  Sequence1Counter =
      CaptionLabel(this, "Sequence1Counter", {380, 44, 124, 13}, "Введено 0 символов");
  Sequence1Counter->setFont(DesignFont(11, true));
  Sequence2Counter =
      CaptionLabel(this, "Sequence2Counter", {380, 210, 124, 13}, "Введено 0 символов");
  Sequence2Counter->setFont(DesignFont(11, true));

  SpectrumChart = Place(new QCustomPlot(this), "SpectrumChart", {8, 356, 777, 217}, DesignFont(13));
  SetupSpectrumChart(*SpectrumChart);
  Spectrum1Series = AddSeries(SpectrumChart, "Spectrum1Series", Qt::white);
  Spectrum2Series = AddSeries(SpectrumChart, "Spectrum2Series", Qt::blue);
  SignalChart = Place(new QCustomPlot(this), "SignalChart", {8, 232, 777, 121}, DesignFont(13));
  SetupSignalChart(*SignalChart);
  Signal1Series = AddSeries(SignalChart, "Signal1Series", Qt::white);
  Signal2Series = AddSeries(SignalChart, "Signal2Series", Qt::blue);
  SignalExplorer = new ChartExplorer(SignalChart, ChartKind::Signal, Signal1Series, Signal2Series);
  SignalExplorer->SetTraceSource([this](const QCPGraph* series) { return ShownTrace(series); });
  // A long signal's points are made for the range shown and the chart's width.
  connect(SignalChart, &QCustomPlot::beforeReplot, this, [this] { FitSignalsToView(); });
  SpectrumExplorer =
      new ChartExplorer(SpectrumChart, ChartKind::Spectrum, Spectrum1Series, Spectrum2Series);

  RecalculateButton = Place(new QPushButton(QStringLiteral("Расчет спектра"), this),
                            "RecalculateButton", {576, 576, 129, 25}, DesignFont(11));
  SetTextColour(RecalculateButton, Qt::black);
  QuitButton = Place(new QPushButton(QStringLiteral("Выход"), this), "QuitButton",
                     {710, 576, 75, 25}, DesignFont(11));
  PrintButton = Place(new QPushButton(QStringLiteral("Печать результатов"), this), "PrintButton",
                      {8, 576, 143, 25}, DesignFont(11));
  for (QPushButton* button : {RecalculateButton, QuitButton, PrintButton})
    button->setAutoDefault(true);

  Code1Box = CodeBox(this, "Code1Box", {156, 40, 217, 21}, torival::Sequence::First);
  Code1Box->setToolTip(QStringLiteral("Выберите тип кодирования"));
  Sequence1Edit = SequenceField(this, "Sequence1Edit", {22, 18, 700, 21});
  Sequence2Edit = SequenceField(this, "Sequence2Edit", {22, 182, 703, 21});
  Code2Box = CodeBox(this, "Code2Box", {156, 206, 217, 21}, torival::Sequence::Second);

  CommasCheck = Place(new WrapCheckBox(QStringLiteral("ставить запятые"), this), "CommasCheck",
                      {724, 38, 67, 33}, DesignFont(11));
  CommasCheck->setChecked(true);

  Style1Box = Place(new LineStyleComboBox(this), "Style1Box",
                    {518, 44, 145, LineStyleComboBox::ControlHeight}, DesignFont(13));
  Style1Box->SetLineStyle(PenStyle::Solid);
  Style2Box = Place(new LineStyleComboBox(this), "Style2Box",
                    {522, 206, 145, LineStyleComboBox::ControlHeight}, DesignFont(13));
  Style2Box->SetLineStyle(PenStyle::Solid);

  Width1Edit = Place(new QLineEdit(this), "Width1Edit", {666, 44, 39, 24}, DesignFont(13));
  Width2Edit = Place(new QLineEdit(this), "Width2Edit", {670, 206, 39, 24}, DesignFont(13));
  Width1Stepper = Place(new UpDown(Width1Edit, 1, 5, 4, this), "Width1Stepper", {705, 44, 16, 24},
                        DesignFont(13));
  Width2Stepper = Place(new UpDown(Width2Edit, 1, 5, 2, this), "Width2Stepper", {709, 206, 16, 24},
                        DesignFont(13));

  GridCheck = Place(new QCheckBox(QStringLiteral("показывать сетку"), this), "GridCheck",
                    {168, 580, 159, 17}, DesignFont(13, true));
  SetTextColour(GridCheck, Navy);
  GridCheck->setChecked(true);

  CodedFormPages = Place(new QTabWidget(this), "CodedFormPages", {2, 76, 791, 103}, DesignFont(13));
  CodedFormPages->tabBar()->setStyle(new CompactTabStyle(CodedFormPages));
  CodedFormPages->setElideMode(Qt::ElideNone);

  ColourDialog = new QColorDialog(this);
  ColourDialog->setObjectName(QStringLiteral("ColourDialog"));
  // The same picker on every desktop, and one that tests can answer.
  ColourDialog->setOption(QColorDialog::DontUseNativeDialog);

  QWidget* order[] = {SpectrumChart, SignalChart,   RecalculateButton, QuitButton,    PrintButton,
                      Code1Box,      Sequence1Edit, Sequence2Edit,     Code2Box,      CommasCheck,
                      Style1Box,     Style2Box,     Width1Stepper,     Width2Stepper, Width1Edit,
                      Width2Edit,    GridCheck,     CodedFormPages};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::CreatePages() {
  QFont scissorsFont(QString::fromLatin1(SymbolFamily));
  scissorsFont.setPixelSize(13);
  scissorsFont.setBold(true);
  const auto& kinds = torival::CodedFormKinds();
  std::array<std::size_t, torival::CodedFormCount> tabOrder{};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    tabOrder.at(static_cast<std::size_t>(kinds[i].Tab)) = i;
  }
  for (const std::size_t i : tabOrder) {
    const torival::CodedFormKind& kind = kinds[i];
    const QString stem = ToQString(kind.Stem);
    auto* sheet = new QWidget;
    sheet->setObjectName(stem + QStringLiteral("Page"));
    const int tab = CodedFormPages->addTab(sheet, ToQString(kind.Caption));
    CodedFormPages->setTabToolTip(tab, ToQString(kind.Rule()));
    ResultField* field = Place(new ResultField(sheet), stem + QStringLiteral("Field"),
                               {0, 0, 765, 24}, DesignFont(13));
    ClickLabel* marker = Place(new ClickLabel(QString(QChar(0x2702)), sheet),
                               QStringLiteral("Copy") + stem + QStringLiteral("Marker"),
                               {768, 2, 16, 15}, scissorsFont);
    SetTextColour(marker, Navy);
    marker->setAlignment(Qt::AlignCenter);
    marker->setToolTip(QStringLiteral("Копировать во вторую последовательность"));
    Pages.at(i) = {field, marker};
    connect(marker, &ClickLabel::Click, this, Guarded(this, [this, i] { CopyCodedForm(i); }));
    // The field is disabled, so its right-clicks reach the page.
    sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sheet, &QWidget::customContextMenuRequested, this,
            [this, sheet, field](const QPoint& at) {
              RunGuarded(this, [&] { CodedFormMenuRequested(field, sheet->mapToGlobal(at)); });
            });
  }
  CodedFormPages->setCurrentIndex(0);
}

void MainWindow::WireHandlers() {
  connect(RecalculateButton, &QPushButton::clicked, this, Guarded(this, [this] { Recalculate(); }));
  connect(CommasCheck, &QCheckBox::clicked, this, Guarded(this, [this] { Recalculate(); }));
  for (QComboBox* box : {Code1Box, Code2Box}) {
    connect(box, &QComboBox::activated, this, Guarded(this, [this] { CodeChanged(); }));
    connect(box->lineEdit(), &QLineEdit::textEdited, this,
            Guarded(this, [this] { CodeChanged(); }));
  }
  connect(QuitButton, &QPushButton::clicked, this, Guarded(this, [this] { Quit(); }));
  connect(PrintButton, &QPushButton::clicked, this, Guarded(this, [this] { PrintWindow(); }));
  connect(Sequence1Edit, &QLineEdit::textChanged, this,
          Guarded(this, [this] { Sequence1Changed(); }));
  connect(Sequence2Edit, &QLineEdit::textChanged, this,
          Guarded(this, [this] { Sequence2Changed(); }));
  connect(RandomBitsLink, &ClickLabel::Click, this, Guarded(this, [this] { FillRandom(); }));
  connect(Colour1Swatch, &ClickLabel::Click, this, Guarded(this, [this] { ChooseColour1(); }));
  connect(Colour2Swatch, &ClickLabel::Click, this, Guarded(this, [this] { ChooseColour2(); }));
  connect(Style1Box, &LineStyleComboBox::Change, this, Guarded(this, [this] { Style1Changed(); }));
  connect(Style2Box, &LineStyleComboBox::Change, this, Guarded(this, [this] { Style2Changed(); }));
  connect(Width1Stepper, &UpDown::Changing, this, Guarded(this, [this] { Width1Changing(); }));
  connect(Width1Stepper, &UpDown::Click, this, Guarded(this, [this] { Width1Clicked(); }));
  connect(Width2Stepper, &UpDown::Changing, this, Guarded(this, [this] { Width2Changing(); }));
  connect(Width2Stepper, &UpDown::Click, this, Guarded(this, [this] { Width2Clicked(); }));
  connect(GridCheck, &QCheckBox::clicked, this, Guarded(this, [this] { GridToggled(); }));
}
