#pragma once

// The signal and spectrum charts with what they show: each sequence's two series and the curves
// behind them, kept from run to run; its theory beneath the spectrum; the charts' explorers; and
// what the charts say, which their readouts, fits and tables read.

#include <QColor>
#include <QObject>
#include <array>
#include <memory>
#include <optional>

#include "CalcState.h"
#include "CurveCache.h"
#include "LongRun.h"
#include "TheoryCurve.h"
#include "tool/ShownCurves.h"

namespace torival {
class Channel;
}

class ChartExplorer;
class QCustomPlot;
class QCPGraph;
class QCPItemRect;
class QCPItemText;
class QWidget;

class ChartPanel : public QObject {
  Q_OBJECT

 public:
  /** Both charts on `window` where the design places them, each sequence's series in its design
   *  pen until a run gives it the sequence's colour. */
  ChartPanel(QWidget* window, const std::array<QColor, 2>& designPens);

  QCustomPlot* Signal() const { return SignalChart; }
  /** What the charts show, as the core keeps it. */
  const torival::ShownCurves& Curves() const { return Shown; }
  QCustomPlot* Spectrum() const { return SpectrumChart; }

  /** Sequence i's colour on both charts and for its theory. */
  void SetColour(std::size_t i, const QColor& colour);
  QColor Colour(std::size_t i) const { return Sequences.at(i).Colour; }
  void SetStyle(std::size_t i, Qt::PenStyle style);
  void SetWidth(std::size_t i, int width);
  /** Texts, ticks and pens at `scale` times their design size, for a projector. */
  void SetScale(double scale);
  /** Both charts' grids, redrawn. */
  void ShowGrid(bool shown);

  /** Empties every series as a run starts, redrawn: a run that fails later leaves them so. */
  void Clear();
  /**
   * Each sequence's curves of its levels under its code, computed unless kept from an earlier
   * run; a long computation runs with a progress dialog over `parent`, as `pacing` says. A
   * cancel throws RunCancelled with the charts as far as they got.
   */
  void ShowCurves(const CalcState& calc, QWidget* parent, const RunPacing& pacing);
  /** Each sequence as its channel received it, drawn thinly beneath the sent signal; none for a
   *  null channel. Both are taken at once; the chart keeps each while it draws it. */
  void ShowReceived(const std::array<std::shared_ptr<const torival::Channel>, 2>& channels);
  /** Each shown spectrum's theory when `shown`; none otherwise. */
  void ShowTheory(bool shown, const CalcState& calc);
  /** The bits a step of «По шагам» read, lit on the signal chart; none lit for nothing. */
  void ShowLit(const std::optional<torival::LitSpan>& lit);
  /** Both charts in their design view. */
  void RestoreDesignViews();
  void Redraw();

 signals:
  /** A run's curves are all shown, from `calc`. */
  void CurvesShown(const CalcState& calc);

 private:
  double Scale = 1.0;
  /** The pens' widths as chosen, before the scale. */
  std::array<int, 2> Widths{1, 1};
  struct SequenceCurves {
    QCPGraph* SignalSeries = nullptr;
    QCPGraph* SpectrumSeries = nullptr;
    Curve SignalCurve;
    Curve SpectrumCurve;
    std::optional<TheoryCurve> Theory;
    QCPGraph* ReceivedSeries = nullptr;
    /** Its channel, kept while its received signal is drawn. */
    std::shared_ptr<const torival::Channel> Received;
    QColor Colour;
  };

  /** The signal chart's pixel columns, on which a signal's points are drawn. */
  int SignalColumns() const;
  /** Gives both signal series the points that draw the horizontal range shown; the chart calls
   *  it before each replot, so that zoom, drag and resizing see every sample. */
  void FitSignalsToView();

  /** Puts the B and V of each sequence's substitutions that the signal chart's range shows. */
  void MarkSubstitutionsInView();

  QCustomPlot* SpectrumChart;
  QCustomPlot* SignalChart;
  ChartExplorer* SignalExplorer;
  ChartExplorer* SpectrumExplorer;
  std::array<SequenceCurves, 2> Sequences;
  torival::ShownCurves Shown;
  std::array<std::vector<torival::SubstitutionMark>, 2> Marks;
  std::vector<QCPItemText*> MarkItems;
  QCPItemRect* LitRect = nullptr;
};
