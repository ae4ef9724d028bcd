#pragma once

// What the charts' points say, lifted out of the mouse handlers and menus that use it: the
// values under the cursor, the range that fits the curves, and the points as CSV text.

#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QCPGraph;
class QCPRange;
namespace torival {
class SignalTrace;
}

/** The signal's value at time t: that of the last sample at or before t, while t lies within
 *  the samples; nothing before the first or after the last. */
std::optional<double> LevelAt(const QCPGraph& series, double t);

/** The index of the point whose key is nearest to `key`; nothing for an empty series. */
std::optional<int> NearestPoint(const QCPGraph& series, double key);

/** One line of a chart's readout, in the colour of the series it speaks of. */
struct ReadoutLine {
  QString Text;
  QColor Colour;
};

/** A readout and where its cursor line stands (a key of the chart's horizontal axis). */
struct Readout {
  double CursorKey = 0.0;
  std::vector<ReadoutLine> Lines;
};

/** A signal series and the signal it draws, when it draws one at screen resolution (its points
 *  are then only what the chart shows; the trace has every sample). */
struct SignalSeries {
  const QCPGraph& Series;
  const torival::SignalTrace* Trace = nullptr;
};

/**
 * The signal chart's readout at time t: t, the bit k (1-based) whose duration holds t, and the
 * level of each series that has a sample there. Nothing when t lies outside every series.
 */
std::optional<Readout> SignalReadout(double t, const SignalSeries& signal1,
                                     const SignalSeries& signal2, const QColor& textColour);

/**
 * The spectrum chart's readout at the sweep frequency nearest to w: that frequency and both
 * amplitudes, to 4 significant digits, each followed by its theory while that shows. Nothing
 * when neither series has points.
 */
std::optional<Readout> SpectrumReadout(double w, const QCPGraph& spectrum1,
                                       const QCPGraph& spectrum2, const QColor& textColour,
                                       const QCPGraph* theory1 = nullptr,
                                       const QCPGraph* theory2 = nullptr);

/**
 * The smallest and largest value of both series over keys in [keys.lower, keys.upper], widened
 * by 5 % on each side (by 0.05 when the curves are flat); nothing when no point lies there.
 */
std::optional<QCPRange> FittedValueRange(const QCPGraph& first, const QCPGraph& second,
                                         const QCPRange& keys);

/** The spectrum chart as CSV: "w,amplitude1,amplitude2", one row per sweep frequency; a cell
 *  is empty for a sequence without points. While the theory shows, "theory1,theory2" follow. */
std::string SpectrumCsv(const QCPGraph& spectrum1, const QCPGraph& spectrum2,
                        const QCPGraph* theory1 = nullptr, const QCPGraph* theory2 = nullptr);

/** The signal chart as CSV: "sequence,t,y", every sample of sequence 1, then of sequence 2. */
std::string SignalCsv(const SignalSeries& signal1, const SignalSeries& signal2);
