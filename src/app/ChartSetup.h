#pragma once

// The settings of the two charts and the tick spacing their fixed-step axes need.

#include <QColor>

#include "recalc/Catalogue.h"
#include "tool/Design.h"

class QCustomPlot;

/** Colour of the grid and minor grid of both charts. */
inline const QColor GridColor = QColor::fromRgb(torival::GridColour);

/**
 * The label step of an axis whose labels are to be `step` apart: the smallest of step times
 * 1, 2, 4, 5, 10, 20, 40, 50, ... that keeps neighbouring labels at least `separation` of a
 * label's height apart (0.4 for 40 %), given the axis length and label height in pixels.
 */
double SpacedTickStep(double step, double rangeSize, double axisPixels, double labelPixels,
                      double separation);

/** The chart's numbers with a point on a desktop of any language, as every readout and file
 *  writes them. */
void UsePointForNumbers(QCustomPlot& chart);

/** The signal chart: title "Сигналы", left axis fixed at -1.5 .. 1.5, bottom axis "t". */
void SetupSignalChart(QCustomPlot& chart);

/** The spectrum chart: left axis fixed at -0.05 .. 1.1 with labels every 0.05 where they fit,
 *  bottom axis "w" with labels every 1. */
void SetupSpectrumChart(QCustomPlot& chart);

/** Shows or hides the grid and minor grid of the left and bottom axes, in the order
 *  left grid, bottom grid, bottom minor grid, left minor grid. */
void ShowGrids(QCustomPlot& chart, bool visible);

/** The chart's title, axis labels, tick labels and ticks at `scale` times their design size, for
 *  a projector. */
void ScaleChartText(QCustomPlot& chart, double scale);
