#include "ChartSetup.h"

#include <qcustomplot.h>

#include <cmath>

#include "Text.h"
#include "recalc/Catalogue.h"
#include "tool/Design.h"

namespace {

/** Labels every multiple of a fixed step that keeps them apart, with one minor tick between. */
class SpacedTicker : public QCPAxisTicker {
 public:
  SpacedTicker(const QCPAxis& axis, double step, double separation)
      : Axis(axis), Step(step), Separation(separation) {}

 protected:
  double getTickStep(const QCPRange& range) override {
    // Zoomed in closer than the fixed step allows labels for: the axis's own round steps.
    if (range.size() < 2 * Step) return QCPAxisTicker::getTickStep(range);
    const QRect rect = Axis.axisRect()->rect();
    const double pixels = Axis.orientation() == Qt::Vertical ? rect.height() : rect.width();
    const QFontMetrics metrics(Axis.tickLabelFont());
    const double label = Axis.orientation() == Qt::Vertical
                             ? metrics.height()
                             : metrics.horizontalAdvance(QStringLiteral("0.00"));
    return SpacedTickStep(Step, range.size(), pixels, label, Separation);
  }
  int getSubTickCount(double) override { return 1; }

 private:
  const QCPAxis& Axis;
  double Step;
  double Separation;
};

/** Automatic label steps with one minor tick between labels. */
class OneMinorTicker : public QCPAxisTicker {
 protected:
  int getSubTickCount(double) override { return 1; }
};

constexpr double DefaultSeparation = 0.1;

/** The design's title and label heights, in pixels at the window's own size. */
constexpr int TitlePixels = 13;
constexpr int LabelPixels = 11;
constexpr int TickPixels = 5;

QFont ChartFont(int pixels, double scale) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(static_cast<int>(std::lround(pixels * scale)));
  return font;
}

void SetupCommon(QCustomPlot& chart, const QString& title, const QString& bottomTitle) {
  const QColor navy(0, 0, 128);
  const QFont titleFont = ChartFont(TitlePixels, 1.0);
  const QFont labelFont = ChartFont(LabelPixels, 1.0);

  chart.setBackground(Qt::white);
  // Curves of long sequences have thousands of segments after sampling; drawing them as one
  // polyline instead of segment by segment keeps a redraw interactive.
  chart.setPlottingHint(QCP::phFastPolylines, true);
  // Curves are drawn with plain, aliased pens: steps of a line signal stay crisp, and a wide
  // antialiased pen over a dense curve costs several times as much to draw.
  chart.setNotAntialiasedElements(QCP::aePlottables);
  chart.axisRect()->setBackground(Qt::NoBrush);
  chart.legend->setVisible(false);
  chart.plotLayout()->insertRow(0);
  auto* titleElement = new QCPTextElement(&chart, title, titleFont);
  titleElement->setTextColor(navy);
  chart.plotLayout()->addElement(0, 0, titleElement);
  chart.plotLayout()->setRowSpacing(0);
  chart.plotLayout()->setMargins(QMargins(0, 2, 0, 0));

  for (QCPAxis* axis : {chart.xAxis, chart.yAxis}) {
    axis->setTickLabelFont(labelFont);
    axis->setLabelFont(labelFont);
    axis->grid()->setPen(QPen(GridColor, 0, Qt::SolidLine));
    axis->grid()->setSubGridPen(QPen(GridColor, 0, Qt::SolidLine));
    axis->grid()->setZeroLinePen(Qt::NoPen);
    axis->grid()->setVisible(true);
    axis->grid()->setSubGridVisible(true);
    axis->setSubTickLength(1, 0);
  }
  chart.xAxis->setLabel(bottomTitle);
  chart.xAxis->setTicker(QSharedPointer<OneMinorTicker>::create());
  for (QCPAxis* axis : {chart.xAxis2, chart.yAxis2}) {
    axis->setVisible(false);
    axis->grid()->setVisible(false);
    axis->grid()->setSubGridVisible(false);
  }
}

}  // namespace

void ScaleChartText(QCustomPlot& chart, double scale) {
  for (int i = 0; i < chart.plotLayout()->elementCount(); ++i) {
    if (auto* title = qobject_cast<QCPTextElement*>(chart.plotLayout()->elementAt(i))) title->setFont(ChartFont(TitlePixels, scale));
  }
  for (QCPAxis* axis : {chart.xAxis, chart.yAxis}) {
    axis->setTickLabelFont(ChartFont(LabelPixels, scale));
    axis->setLabelFont(ChartFont(LabelPixels, scale));
    axis->setTickLength(static_cast<int>(std::lround(TickPixels * scale)), 0);
    axis->setSubTickLength(static_cast<int>(std::lround(scale)), 0);
  }
}

double SpacedTickStep(double step, double rangeSize, double axisPixels, double labelPixels,
                      double separation) {
  if (!(rangeSize > 0) || !(axisPixels > 0)) return step;
  const double needed = labelPixels * (1.0 + separation);
  static constexpr double Multiples[] = {1, 2, 4, 5};
  for (double decade = 1;; decade *= 10) {
    for (double m : Multiples) {
      const double candidate = step * m * decade;
      if (axisPixels * candidate / rangeSize >= needed || candidate >= rangeSize) return candidate;
    }
  }
}

void SetupSignalChart(QCustomPlot& chart) {
  SetupCommon(chart, ToQString(torival::TextOf("chart.signal")), ToQString(torival::TextOf("chart.signalAxis")));
  const torival::AxisRange levels = torival::SignalLevelRange;
  chart.yAxis->setRange(levels.Low, levels.High);
  chart.yAxis->setTicker(
      QSharedPointer<SpacedTicker>::create(*chart.yAxis, 0.5, DefaultSeparation));
  chart.yAxis->setSubTickPen(Qt::NoPen);
}

void SetupSpectrumChart(QCustomPlot& chart) {
  SetupCommon(chart, ToQString(torival::TextOf("chart.spectrum")), ToQString(torival::TextOf("chart.spectrumAxis")));
  const torival::AxisRange amplitudes = torival::SpectrumAmplitudeRange;
  chart.yAxis->setRange(amplitudes.Low, amplitudes.High);
  chart.yAxis->setTicker(QSharedPointer<SpacedTicker>::create(*chart.yAxis, 0.05, 0.4));
  chart.yAxis->setSubTickPen(QPen(QColor(192, 192, 192), 0));
  chart.xAxis->setTicker(
      QSharedPointer<SpacedTicker>::create(*chart.xAxis, 1.0, DefaultSeparation));
}

void ShowGrids(QCustomPlot& chart, bool visible) {
  chart.yAxis->grid()->setVisible(visible);
  chart.xAxis->grid()->setVisible(visible);
  chart.xAxis->grid()->setSubGridVisible(visible);
  chart.yAxis->grid()->setSubGridVisible(visible);
}

void UsePointForNumbers(QCustomPlot& chart) {
  // The axes' tickers take the plot's locale, which is the desktop's unless set.
  QLocale point = QLocale::c();
  point.setNumberOptions(QLocale::OmitGroupSeparator);
  chart.setLocale(point);
}

