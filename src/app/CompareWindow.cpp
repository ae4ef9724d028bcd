#include "CompareWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "ChartPanel.h"
#include "ErrorBox.h"
#include "FieldKeys.h"
#include "FileDialogs.h"
#include "LongRun.h"
#include "Look.h"
#include "PagePainter.h"
#include "TableCopy.h"
#include "Text.h"
#include "paper/PdfWriter.h"
#include "tool/ReportPaper.h"

namespace {

/** Pixels a point of the figure on screen: the 96 a desktop shows an inch at, of its 72 points. */
constexpr double ScreenScale = 96.0 / 72.0;

}  // namespace

CompareWindow::CompareWindow(QWidget* owner, QPushButton* opener, ChartPanel* charts,
                             std::function<torival::SessionState()> session)
    : QWidget(owner, Qt::Window), Session(std::move(session)) {
  setObjectName(QStringLiteral("CompareWindow"));
  setWindowTitle(ToQString(torival::TextOf("compare.caption")));
  BuildControls();
  CloseOnEscape(this);
  connect(opener, &QPushButton::clicked, this, Guarded(this, [this] {
            show();
            raise();
            activateWindow();
            Compare();
          }));
  connect(charts, &ChartPanel::CurvesShown, this, [this] {
    if (isVisible()) Guarded(this, [this] { Compare(); })();
  });
}

void CompareWindow::BuildControls() {
  setFont(DesignFont(13));
  auto* choices = new QGridLayout;
  const auto& kinds = torival::LineCodeDefinitions();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    auto* choice = new QCheckBox(ToQString(torival::LineCodeText(kinds[i].Code)));
    choice->setObjectName(QStringLiteral("Compare_") + ToQString(kinds[i].Key));
    choice->setChecked(std::find(torival::FirstComparedCodes.begin(), torival::FirstComparedCodes.end(), kinds[i].Code) != torival::FirstComparedCodes.end());
    connect(choice, &QCheckBox::toggled, this, [this] { LimitChoice(); });
    choices->addWidget(choice, static_cast<int>(i / 3), static_cast<int>(i % 3));
    Choices.push_back(choice);
  }
  auto* about = new QLabel(ToQString(torival::Fill(torival::TextOf("compare.about"),
                                                   {{"most", std::to_string(torival::MostComparedCodes)}})));
  about->setWordWrap(true);
  auto* compare = new QPushButton(ToQString(torival::TextOf("compare.run")));
  compare->setObjectName(QStringLiteral("CompareButton"));
  compare->setDefault(true);
  connect(compare, &QPushButton::clicked, this, Guarded(this, [this] { Compare(); }));
  SaveButton = new QPushButton(ToQString(torival::TextOf("report.save")));
  SaveButton->setObjectName(QStringLiteral("CompareSaveButton"));
  connect(SaveButton, &QPushButton::clicked, this, Guarded(this, [this] { SavePdf(); }));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(about, 1);
  buttons->addWidget(compare);
  buttons->addWidget(SaveButton);

  Figure = new QLabel;
  Figure->setObjectName(QStringLiteral("CompareFigure"));
  Figure->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Figure->setBackgroundRole(QPalette::Base);
  Figure->setAutoFillBackground(true);
  AddTableCopy(this, "CopyComparisonAction", torival::TextOf("properties.copy"), {Figure}, [this] { return TableTsv(); });
  auto* scroll = new QScrollArea;
  scroll->setWidget(Figure);
  scroll->setMinimumSize(static_cast<int>(torival::FigureWidth * ScreenScale) + 24, 480);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(buttons);
  layout->addWidget(scroll, 1);
  LimitChoice();
}

void CompareWindow::LimitChoice() {
  const auto ticked = static_cast<std::size_t>(
      std::count_if(Choices.begin(), Choices.end(), [](const QCheckBox* choice) { return choice->isChecked(); }));
  for (QCheckBox* choice : Choices) choice->setEnabled(choice->isChecked() || ticked < torival::MostComparedCodes);
}

std::vector<torival::LineCode> CompareWindow::Compared() const {
  std::vector<torival::LineCode> codes;
  if (!isVisible()) return codes;
  const auto& kinds = torival::LineCodeDefinitions();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (Choices[i]->isChecked()) codes.push_back(kinds[i].Code);
  }
  return codes;
}

std::string CompareWindow::TableTsv() const { return torival::ComparisonTsv(Shown); }

void CompareWindow::Compare() {
  const std::vector<torival::LineCode> codes = Compared();
  {
    const WaitCursor waiting;
    Shown = torival::SessionComparison(Session(), codes);
  }
  const torival::paper::Page page = torival::ComparisonFigure(Shown);
  const double ratio = devicePixelRatioF();
  QImage image = torival::PageImage(page, ScreenScale * ratio);
  image.setDevicePixelRatio(ratio);
  Figure->setPixmap(QPixmap::fromImage(image));
  Figure->resize(Figure->pixmap().deviceIndependentSize().toSize());
  SaveButton->setEnabled(!Shown.empty());
}

void CompareWindow::SavePdf() {
  const QString path = AskSavePath(this, ToQString(torival::TextOf("compare.saveTitle")),
                                   ToQString(torival::TextOf("compare.fileName")) + QStringLiteral(".pdf"),
                                   {ToQString(torival::TextOf("chart.pdfFilter"))}, QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  WriteFileOrSay(this, path,
                 torival::paper::PdfBytes({std::string(torival::TextOf("compare.caption")), {torival::ComparisonFigure(Shown)}}));
}
