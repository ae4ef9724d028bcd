#pragma once

// Reading values off a chart, looking closer and taking it away: the readout under the mouse or
// stepped by the keyboard, wheel zoom and drag, and the chart's context menu. Each starts from
// the chart's design view and returns to it; none changes what a recalculation draws.

#include <qcustomplot.h>

#include <QObject>
#include <QPoint>
#include <array>
#include <functional>
#include <string>

#include "tool/Design.h"
#include "tool/ShownCurves.h"

class ReadoutOverlay;

class ChartExplorer : public QObject {
  Q_OBJECT

 public:
  /**
   * Attaches to a set-up chart and its series, one per sequence, whose curves `shown` holds:
   * the readout, the fit and the CSV read them there. The vertical range the chart has now is
   * its design range.
   */
  ChartExplorer(QCustomPlot* chart, torival::ChartKind kind, std::array<QCPGraph*, 2> series,
                const torival::ShownCurves& shown);

  /** The fixed vertical range, and the horizontal range fitted to the data (kept while there is
   *  none). Does not replot. */
  void RestoreDesignView();

  /** The vertical range fitted to the points in the horizontal range shown, and a replot. */
  void FitVertical();

  /** Writes the chart as it is now, with its legend and units, to a PNG file of `scale` pixels a
   *  point, or to an SVG or PDF one by the name's suffix. A failure is shown in a message box; no
   *  partial file is left. */
  bool SaveImage(const QString& path, double scale = torival::SavedChartScale);

  /** Writes the chart's points as CSV; a failure as with SaveImage. */
  bool SaveCsv(const QString& path);

  /** The chart's CSV text. */
  std::string Csv() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MouseMoved(const QPoint& position);
  /** Left and Right step the readout along the keys the core lays out, Home and End go to the
   *  first and last in view; the menu key and Shift+F10 open the menu. Whether it was one. */
  bool KeyPressed(const QKeyEvent& key);
  /** The readout at a key, its label near `position` (chart pixels). */
  void ShowReadoutAt(double key, const QPoint& position);
  void WheelTurned(const QWheelEvent& event);
  void DoubleClicked();
  void MenuRequested(const QPoint& position);
  void CopyImage();
  /** The chart as it is now, as it is saved and copied. */
  torival::paper::Page Figure() const;
  /** The name, without suffix, this chart's image and table are offered under. */
  QString FileName() const;
  void AskAndSaveImage();
  void AskAndSaveCsv();

  QCustomPlot* Chart;
  torival::ChartKind Kind;
  /** Each sequence's series, whose pen its readout lines take. */
  std::array<QCPGraph*, 2> Series;
  QCPRange DesignVertical;
  ReadoutOverlay* Overlay;
  const torival::ShownCurves& Shown;
};
