#pragma once

// What the two charts say about the curves they show, for the window and the page alike: the
// readout under a cursor, the vertical range that fits what is in view, and the charts' CSV. The
// numbers come from the curves themselves, never back out of a drawing.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "signal/CodeTheory.h"
#include "signal/LineCode.h"
#include "signal/SamplePoint.h"
#include "signal/SignalTrace.h"
#include "tool/PaperCharts.h"

namespace torival {

/** Which of the two charts. */
enum class ChartKind { Signal, Spectrum };

/** One line of a readout: what it says, and the sequence (0 or 1) whose colour it takes, or none
 *  for the line of the axis. */
struct ReadoutLine {
  std::string Text;
  std::optional<std::size_t> Sequence;

  bool operator==(const ReadoutLine&) const = default;
};

/** A readout and where its cursor line stands (a key of the chart's horizontal axis). */
struct Readout {
  double CursorKey = 0.0;
  std::vector<ReadoutLine> Lines;
};

/** A range of a chart's vertical axis. */
struct ValueRange {
  double Low = 0.0;
  double High = 0.0;
};

/** The curves of one sequence that the charts show; empty ones show nothing. */
struct ShownSequence {
  SignalTrace Signal;
  std::vector<SamplePoint> Spectrum;
  /** Beneath the spectrum, when computed. */
  std::vector<TheoryPoint> Theory;
  /** The bits the signal carries, written over their intervals in a saved chart. */
  std::string Bits;
};

/** Both sequences' curves as the charts show them, and whether the theory shows. */
class ShownCurves {
 public:
  std::array<ShownSequence, 2> Sequences;
  bool TheoryShown = false;

  /**
   * The signal chart at time t: t and the bit k (1-based) whose duration holds it, then the
   * level of each signal that has a sample at or before t. Nothing when t lies outside both.
   */
  std::optional<Readout> SignalReadout(double t) const;

  /**
   * The spectrum chart at the sweep frequency nearest to w: that frequency and each spectrum's
   * amplitude, each followed by its theory while that shows. Nothing when neither has points.
   */
  std::optional<Readout> SpectrumReadout(double w) const;

  std::optional<Readout> ReadoutAt(ChartKind chart, double key) const {
    return chart == ChartKind::Signal ? SignalReadout(key) : SpectrumReadout(key);
  }

  /**
   * Where the keyboard's readout goes: among the keys it stands on within [lower, upper] (the
   * middles of the halves of bits on the signal chart, the sweep's frequencies on the
   * spectrum's), `steps` keys on from the one nearest to `from`, held at the first and the
   * last; a step count beyond any key's (as Home and End ask for) goes to the first or the
   * last. Without `from`, the first key (steps > 0) or the last (steps < 0). Nothing when no key
   * lies there.
   */
  std::optional<double> KeyboardKey(ChartKind chart, std::optional<double> from, long long steps,
                                    double lower, double upper) const;

  /**
   * The least and greatest value the chart's curves take over keys [lower, upper], widened by
   * 5 % on each side (by 0.05 when they are flat); nothing when no curve has a value there. A
   * signal counts with the level it holds into the range; the theory's curves count while they
   * show.
   */
  std::optional<ValueRange> FittedRange(ChartKind chart, double lower, double upper) const;

  /** The chart's points as its menu saves them. */
  std::string Csv(ChartKind chart) const;

  /** The chart as its menu saves or copies it: what lies in `view`, each curve in its pen's
   *  colour (0xRRGGBB) and named by its sequence's code in a legend, the axes with their units,
   *  the bits over their intervals and, while it shows, the theory. */
  paper::Page Figure(ChartKind chart, const FigureView& view, const std::array<std::uint32_t, 2>& colours,
                     double width = FigureWidth, double height = FigureHeight) const;
};

/** What a chart calls a sequence's curve (0 or 1), or the theory's curve beside it. */
std::string CurveName(std::size_t sequence, bool theory = false);

/** A number as the readouts write it: 4 significant digits. */
std::string ReadoutNumber(double value);

}  // namespace torival
