/*
 * Three graphs make up a curve: Low and High draw no line and only bound the shaded band, while
 * Middle draws the dashed average. The constructor makes them hidden, Show fills and reveals them,
 * and Hide empties them again. Nothing here replots, so a change appears at the chart's next
 * replot.
 */
#include "TheoryCurve.h"

#include <qcustomplot.h>

#include "recalc/Catalogue.h"
#include "tool/Design.h"

namespace {

/** The chart's layer beneath its spectra, made once. */
QCPLayer* TheoryLayer(QCustomPlot* chart) {
  const QString name = QStringLiteral("theory");
  if (chart->layer(name) == nullptr) {
    chart->addLayer(name, chart->layer(QStringLiteral("main")), QCustomPlot::limBelow);
  }
  return chart->layer(name);
}

/** The band's shade: the sequence's colour, light enough to leave the spectra in front. */

}  // namespace

TheoryCurve::TheoryCurve(QCustomPlot* chart, const QString& name) {
  QCPLayer* layer = TheoryLayer(chart);
  // Middle joins the layer last and is therefore drawn over its band.
  for (auto [graph, suffix] :
       {std::pair{&Low, "Low"}, std::pair{&High, "High"}, std::pair{&Middle, "Series"}}) {
    *graph = chart->addGraph();
    (*graph)->setObjectName(name + QString::fromLatin1(suffix));
    (*graph)->setLayer(layer);
    (*graph)->setVisible(false);
  }
  Low->setPen(Qt::NoPen);
  High->setPen(Qt::NoPen);
  // Makes High's brush fill the gap down to Low instead of down to the zero line.
  High->setChannelFillGraph(Low);
}

void TheoryCurve::Show(const std::vector<torival::TheoryPoint>& points, const QColor& colour) {
  QVector<double> keys;
  QVector<double> middle;
  QVector<double> low;
  QVector<double> high;
  for (const torival::TheoryPoint& p : points) {
    keys.push_back(p.Omega);
    middle.push_back(p.Amplitude);
    low.push_back(p.Low);
    high.push_back(p.High);
  }
  // The true promises sorted keys, so the points must come in ascending Omega.
  Middle->setData(keys, middle, true);
  Low->setData(keys, low, true);
  High->setData(keys, high, true);
  Middle->setPen(QPen(colour, 1, Qt::DashLine));
  QColor shade = colour;
  shade.setAlpha(torival::TheoryBandAlpha);
  High->setBrush(shade);
  for (QCPGraph* graph : {Middle, Low, High}) graph->setVisible(true);
}

void TheoryCurve::Hide() {
  for (QCPGraph* graph : {Middle, Low, High}) {
    graph->data()->clear();
    graph->setVisible(false);
  }
}
