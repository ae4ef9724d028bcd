#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QCustomPlot;

/** One line of a readout as drawn: its text in the colour of the series it speaks of. */
struct ReadoutLine {
  QString Text;
  QColor Colour;
};

/** A readout as drawn, and where its cursor line stands (a key of the chart's horizontal axis). */
struct Readout {
  double CursorKey = 0.0;
  std::vector<ReadoutLine> Lines;
};

/**
 * Drawn over a chart without touching it: a thin vertical cursor line across the plot area and a
 * small label of values near the mouse, kept inside the chart. Mouse events pass through.
 */
class ReadoutOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit ReadoutOverlay(QCustomPlot* chart);

  /** Shows a readout with its label near `mouse` (chart pixels). */
  void ShowReadout(const Readout& readout, const QPoint& mouse);
  void HideReadout();

  /** The readout shown, if any. */
  const std::optional<Readout>& Shown() const { return Current; }
  /** Where the label is drawn, in chart pixels (empty while nothing is shown). */
  QRect LabelRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QCustomPlot* Chart;
  std::optional<Readout> Current;
  QPoint Mouse;
};
