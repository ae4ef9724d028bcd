#pragma once

// A sequence's theory on the spectrum chart: the amplitude a random sequence of its length and
// code has on average, thin and dashed in the sequence's colour, over the band that one
// sequence's amplitudes mostly lie in, shaded lightly. It lies beneath the spectra.

#include <QColor>
#include <QString>
#include <vector>

#include "signal/CodeTheory.h"

class QCPGraph;
class QCustomPlot;

class TheoryCurve {
 public:
  /** Adds the curve's graphs to a chart, named `name` + "Series", "Low" and "High". */
  TheoryCurve(QCustomPlot* chart, const QString& name);

  void Show(const std::vector<torival::TheoryPoint>& points, const QColor& colour);
  void Hide();

 private:
  QCPGraph* Middle;
  QCPGraph* Low;
  QCPGraph* High;
};
