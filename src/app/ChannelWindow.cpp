#include "ChannelWindow.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <thread>

#include "ChartPanel.h"
#include "ChartSetup.h"
#include "ErrorBox.h"
#include "FieldKeys.h"
#include "LongRun.h"
#include "Look.h"
#include "TableCopy.h"
#include "Text.h"
#include "recalc/Catalogue.h"
#include "tool/ChannelView.h"
#include "tool/Design.h"

namespace {

/** The eye is drawn at twice its cells, so that a trace stays a line. */
constexpr int EyeZoom = 2;

int SliderStepOf(double db) {
  return static_cast<int>(std::lround((db - torival::EbN0SliderLow) / torival::EbN0SliderStep));
}

}  // namespace

ChannelWindow::ChannelWindow(QWidget* owner, ChartPanel* charts, QPushButton* opener)
    : QWidget(owner, Qt::Window), Charts(charts) {
  setObjectName(QStringLiteral("ChannelWindow"));
  setWindowTitle(ToQString(torival::TextOf("channel.caption")));
  setToolTip(ToQString(torival::TextOf("channel.explanation")));
  BuildControls();
  CloseOnEscape(this);
  connect(opener, &QPushButton::clicked, this, Guarded(this, [this] { Open(); }));
  connect(charts, &ChartPanel::CurvesShown, this, [this](const CalcState& calc) { Update(calc); });
}

void ChannelWindow::BuildControls() {
  setFont(DesignFont(13));
  auto* settings = new QGridLayout;
  LimitedCheck = new QCheckBox(ToQString(torival::TextOf("channel.lowPass")));
  LimitedCheck->setObjectName(QStringLiteral("LimitedCheck"));
  CutoffEdit = new QLineEdit(ToQString(Form.Cutoff));
  CutoffEdit->setObjectName(QStringLiteral("CutoffEdit"));
  CutoffEdit->setMaximumWidth(70);
  settings->addWidget(LimitedCheck, 0, 0);
  settings->addWidget(CutoffEdit, 0, 1);
  settings->addWidget(new QLabel(ToQString(torival::TextOf("channel.cutoffUnit"))), 0, 2, 1, 2);

  NoiseCheck = new QCheckBox(ToQString(torival::TextOf("channel.noise")));
  NoiseCheck->setObjectName(QStringLiteral("NoiseCheck"));
  NoiseCheck->setChecked(Form.Noisy);
  EbN0Edit = new QLineEdit(ToQString(Form.EbN0));
  EbN0Edit->setObjectName(QStringLiteral("EbN0Edit"));
  EbN0Edit->setMaximumWidth(70);
  EbN0Slider = new QSlider(Qt::Horizontal);
  EbN0Slider->setObjectName(QStringLiteral("EbN0Slider"));
  EbN0Slider->setRange(0, SliderStepOf(torival::EbN0SliderHigh));
  EbN0Slider->setValue(SliderStepOf(torival::EbN0SliderValue(Form.EbN0).value_or(0.0)));
  EbN0Slider->setMinimumWidth(200);
  // A long sequence passes once the slider is let go, not at every step of a drag.
  EbN0Slider->setTracking(false);
  settings->addWidget(NoiseCheck, 1, 0);
  settings->addWidget(EbN0Edit, 1, 1);
  settings->addWidget(EbN0Slider, 1, 2, 1, 2);

  settings->addWidget(new QLabel(ToQString(torival::TextOf("channel.seed"))), 2, 0, Qt::AlignRight);
  SeedEdit = new QLineEdit(ToQString(Form.Seed));
  SeedEdit->setObjectName(QStringLiteral("SeedEdit"));
  SeedEdit->setMaximumWidth(70);
  settings->addWidget(SeedEdit, 2, 1);
  ReceivedCheck = new QCheckBox(ToQString(torival::TextOf("channel.showReceived")));
  ReceivedCheck->setObjectName(QStringLiteral("ReceivedCheck"));
  ReceivedCheck->setChecked(true);
  settings->addWidget(ReceivedCheck, 2, 2, 1, 2);

  NoticeLabel = new QLabel;
  NoticeLabel->setObjectName(QStringLiteral("ChannelNotice"));
  NoticeLabel->setStyleSheet(QStringLiteral("color: #b00000"));
  NoticeLabel->setWordWrap(true);

  auto* sequences = new QHBoxLayout;
  for (std::size_t i = 0; i < Eyes.size(); ++i) {
    auto* column = new QVBoxLayout;
    Titles[i] = new QLabel;
    Titles[i]->setObjectName(QStringLiteral("EyeTitle%1").arg(i + 1));
    Titles[i]->setFont(DesignFont(13, true));
    Eyes[i] = new QLabel;
    Eyes[i]->setObjectName(QStringLiteral("Eye%1").arg(i + 1));
    Eyes[i]->setFixedSize(torival::EyeDensity::Columns * EyeZoom + 2,
                          torival::EyeDensity::Rows * EyeZoom + 2);
    Eyes[i]->setFrameShape(QFrame::Box);
    Counts[i] = new QLabel;
    Counts[i]->setObjectName(QStringLiteral("ChannelCounts%1").arg(i + 1));
    Counts[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(Titles[i]);
    column->addWidget(Eyes[i]);
    column->addWidget(Counts[i]);
    column->addStretch();
    sequences->addLayout(column);
  }
  AddTableCopy(this, "CopyChannelCountsAction", torival::TextOf("channel.copy"), {Counts[0], Counts[1]},
               [this] { return CountsTsv(); });
  BerChart = new QCustomPlot;
  UsePointForNumbers(*BerChart);
  BerChart->setObjectName(QStringLiteral("BerChart"));
  BerChart->setMinimumSize(320, 260);
  // Its axes and ticks as the core lays them out; the curves come with each pass.
  const torival::RateChart axes = torival::RateChartOf({});
  BerChart->plotLayout()->insertRow(0);
  BerChart->plotLayout()->addElement(
      0, 0, new QCPTextElement(BerChart, ToQString(axes.Title), DesignFont(13)));
  BerChart->xAxis->setLabel(ToQString(axes.XLabel));
  BerChart->yAxis->setScaleType(QCPAxis::stLogarithmic);
  auto ticks = QSharedPointer<QCPAxisTickerText>::create();
  for (const torival::AxisTick& tick : axes.YTicks) ticks->addTick(tick.Value, ToQString(tick.Label));
  BerChart->yAxis->setTicker(ticks);
  const QPen grid(QColor::fromRgb(torival::GridColour), 0, Qt::DotLine);
  BerChart->xAxis->grid()->setPen(grid);
  BerChart->yAxis->grid()->setPen(grid);
  BerChart->legend->setVisible(true);
  BerChart->legend->setFont(DesignFont(11));
  // Where the falling curves leave room.
  BerChart->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignLeft);
  BerChart->xAxis->setRange(axes.X.Low, axes.X.High);
  BerChart->yAxis->setRange(axes.Y.Low, axes.Y.High);
  sequences->addWidget(BerChart, 1);

  auto* all = new QVBoxLayout(this);
  all->addLayout(settings);
  all->addWidget(NoticeLabel);
  all->addLayout(sequences);

  const auto pass = Guarded(this, [this] { Pass(); });
  connect(LimitedCheck, &QCheckBox::toggled, this, pass);
  connect(NoiseCheck, &QCheckBox::toggled, this, pass);
  connect(CutoffEdit, &QLineEdit::editingFinished, this, pass);
  connect(SeedEdit, &QLineEdit::editingFinished, this, pass);
  connect(EbN0Edit, &QLineEdit::editingFinished, this, Guarded(this, [this] {
            // The slider follows a typed value it can show, without passing twice.
            if (const auto db = torival::EbN0SliderValue(EbN0Edit->text().toStdString())) {
              const QSignalBlocker quiet(EbN0Slider);
              EbN0Slider->setValue(SliderStepOf(*db));
            }
            Pass();
          }));
  connect(EbN0Slider, &QSlider::valueChanged, this, Guarded(this, [this] {
            EbN0Edit->setText(ToQString(torival::FieldNumber(
                torival::EbN0SliderLow + EbN0Slider->value() * torival::EbN0SliderStep)));
            Pass();
          }));
  connect(ReceivedCheck, &QCheckBox::toggled, this, Guarded(this, [this] { ShowReceived(); }));
}

void ChannelWindow::Update(const CalcState& calc) {
  Calc = &calc;
  if (isVisible()) Pass(false);
}

void ChannelWindow::Open() {
  show();
  raise();
  activateWindow();
  Pass(false);
}

QString ChannelWindow::Notice() const {
  return NoticeLabel->text();
}

void ChannelWindow::closeEvent(QCloseEvent* event) {
  Charts->ShowReceived({});
  Charts->Redraw();
  Channels = std::make_shared<const std::vector<torival::Channel>>();
  Curves.clear();
  QWidget::closeEvent(event);
}

torival::ChannelForm ChannelWindow::Typed() const {
  return {LimitedCheck->isChecked(), CutoffEdit->text().toStdString(), NoiseCheck->isChecked(),
          EbN0Edit->text().toStdString(), SeedEdit->text().toStdString()};
}

void ChannelWindow::ShowForm(const torival::ChannelForm& form, bool open) {
  {
    // One pass once the fields are all set, not one for each.
    const QSignalBlocker quiet[] = {QSignalBlocker(LimitedCheck), QSignalBlocker(NoiseCheck),
                                    QSignalBlocker(EbN0Slider)};
    LimitedCheck->setChecked(form.Limited);
    CutoffEdit->setText(ToQString(form.Cutoff));
    NoiseCheck->setChecked(form.Noisy);
    EbN0Edit->setText(ToQString(form.EbN0));
    SeedEdit->setText(ToQString(form.Seed));
    if (const auto db = torival::EbN0SliderValue(form.EbN0)) EbN0Slider->setValue(SliderStepOf(*db));
  }
  if (open) {
    Open();
  } else if (isVisible()) {
    close();
  } else {
    Pass();
  }
}

void ChannelWindow::Pass(bool again) {
  Form = Typed();
  CutoffEdit->setEnabled(Form.Limited);
  EbN0Edit->setEnabled(Form.Noisy);
  EbN0Slider->setEnabled(Form.Noisy);
  const torival::ChannelReading reading = torival::ReadChannelForm(Form);
  // A setting that cannot be taken leaves what the last one showed, and says why.
  NoticeLabel->setText(ToQString(reading.Notice));
  if (!reading.Settings || Calc == nullptr || !isVisible()) return;
  const torival::ChannelSettings settings = *reading.Settings;
  if (again || Channels->empty() || PassedFrom != Calc->Sequences || PassedWith != settings) {
    // Each sequence's channel, then its curve, counted as a step each.
    const std::array<CalcState::Sequence, 2> sequences = Calc->Sequences;
    Passing passing;
    torival::SweepProgress progress;
    const WaitCursor waiting;
    RunWithProgress(
        this, progress, static_cast<int>(2 * sequences.size()),
        [&] {
          passing.Channels = torival::ThroughChannel(sequences, settings, [&] {
            ++progress.Frequencies;
            while (Pacing.HoldUntilCancelled && !progress.Cancelled) {
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (progress.Cancelled) throw RunCancelled();
          });
          for (const torival::Channel& channel : passing.Channels) {
            passing.Curves.push_back(channel.BerCurve());
            ++progress.Frequencies;
            if (progress.Cancelled) throw RunCancelled();
          }
        },
        ToQString(torival::TextOf("channel.progress")), Pacing.ProgressDelayMs);
    Channels = std::make_shared<const std::vector<torival::Channel>>(std::move(passing.Channels));
    Curves = std::move(passing.Curves);
    PassedFrom = sequences;
    PassedWith = settings;
  }
  ShowEyes();
  ShowBer();
  ShowReceived();
}

void ChannelWindow::ShowEyes() {
  for (std::size_t i = 0; i < Channels->size(); ++i) {
    const QColor colour = Charts->Colour(i);
    Titles[i]->setText(ToQString(torival::Fill(
        torival::TextOf("channel.eye"),
        {{"number", std::to_string(i + 1)}, {"code", torival::LineCodeText(Calc->Sequences[i].Coding.Code)}})));
    const std::vector<std::uint32_t> pixels =
        torival::EyePixels((*Channels)[i].Eye(), colour.rgb() & 0xFFFFFF);
    const QImage cells(reinterpret_cast<const uchar*>(pixels.data()), torival::EyeDensity::Columns,
                       torival::EyeDensity::Rows, QImage::Format_ARGB32);
    QPixmap picture(Eyes[i]->size() - QSize(2, 2));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture.rect(), cells);
    painter.end();
    Eyes[i]->setPixmap(picture);
    QStringList lines;
    for (const std::string& line : torival::ChannelCounts((*Channels)[i].Outcome())) {
      lines << ToQString(line);
    }
    Counts[i]->setText(lines.join(QLatin1Char('\n')));
  }
}

std::string ChannelWindow::CountsTsv() const {
  std::vector<torival::ChannelOutcome> outcomes;
  for (const torival::Channel& channel : *Channels) outcomes.push_back(channel.Outcome());
  return torival::ChannelCountsTsv(outcomes, {Calc->Sequences[0].Coding.Code, Calc->Sequences[1].Coding.Code});
}

void ChannelWindow::ShowBer() {
  BerChart->clearGraphs();
  for (const torival::RateSeries& series : torival::RateChartOf(Curves).Series) {
    const QColor colour = Charts->Colour(series.Sequence);
    QCPGraph* graph = BerChart->addGraph();
    graph->setName(ToQString(series.Name));
    if (series.LineWidth > 0.0) {
      QPen pen(colour, series.LineWidth);
      if (!series.Dashes.empty())
        pen.setDashPattern(QList<qreal>(series.Dashes.begin(), series.Dashes.end()));
      graph->setPen(pen);
    } else {
      graph->setLineStyle(QCPGraph::lsNone);
    }
    if (series.DiscSize > 0.0)
      graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, series.DiscSize));
    for (const torival::RatePoint& point : series.Points) graph->addData(point.EbN0Db, point.Rate);
  }
  BerChart->replot();
}

void ChannelWindow::ShowReceived() {
  std::array<std::shared_ptr<const torival::Channel>, 2> shown{};
  for (std::size_t i = 0; i < shown.size() && i < Channels->size(); ++i) {
    // Each shares the ownership of the whole pass.
    if (ReceivedCheck->isChecked()) shown[i] = {Channels, &(*Channels)[i]};
  }
  Charts->ShowReceived(shown);
  Charts->Redraw();
}
