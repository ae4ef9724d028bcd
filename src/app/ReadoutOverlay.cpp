#include "ReadoutOverlay.h"

#include <qcustomplot.h>

#include <QPainter>

#include "Look.h"

namespace {

constexpr int Padding = 4;
/** The label sits this far right of and below the mouse, so the pointer does not hide it. */
constexpr QPoint LabelOffset(14, 14);

QFont LabelFont() {
  return DesignFont(11);
}

}  // namespace

ReadoutOverlay::ReadoutOverlay(QCustomPlot* chart) : QWidget(chart), Chart(chart) {
  setObjectName(QStringLiteral("ReadoutOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(chart->rect());
  hide();
}

void ReadoutOverlay::ShowReadout(const Readout& readout, const QPoint& mouse) {
  Current = readout;
  Mouse = mouse;
  setGeometry(Chart->rect());
  show();
  raise();
  update();
}

void ReadoutOverlay::HideReadout() {
  Current.reset();
  hide();
}

QRect ReadoutOverlay::LabelRect() const {
  if (!Current) return {};
  const QFontMetrics metrics(LabelFont());
  int width = 0;
  for (const ReadoutLine& line : Current->Lines) {
    width = std::max(width, metrics.horizontalAdvance(line.Text));
  }
  const int height = metrics.height() * static_cast<int>(Current->Lines.size());
  QRect label(Mouse + LabelOffset, QSize(width + 2 * Padding, height + 2 * Padding));
  // Inside the chart: to the other side of the mouse where there is no room, then clamped.
  const QRect bounds = rect();
  if (label.right() > bounds.right()) label.moveRight(Mouse.x() - LabelOffset.x());
  if (label.bottom() > bounds.bottom()) label.moveBottom(Mouse.y() - LabelOffset.y());
  label.moveLeft(std::clamp(label.left(), bounds.left(),
                            std::max(bounds.left(), bounds.right() - label.width() + 1)));
  label.moveTop(std::clamp(label.top(), bounds.top(),
                           std::max(bounds.top(), bounds.bottom() - label.height() + 1)));
  return label;
}

void ReadoutOverlay::paintEvent(QPaintEvent*) {
  if (!Current) return;
  QPainter painter(this);
  const QRect plot = Chart->axisRect()->rect();
  const int x = qRound(Chart->xAxis->coordToPixel(Current->CursorKey));
  if (x >= plot.left() && x <= plot.right()) {
    painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    painter.drawLine(x, plot.top(), x, plot.bottom());
  }
  const QRect label = LabelRect();
  painter.setPen(QPen(QColor(160, 160, 160)));
  painter.setBrush(QColor(255, 255, 255));
  painter.drawRect(label.adjusted(0, 0, -1, -1));
  painter.setFont(LabelFont());
  const QFontMetrics metrics(LabelFont());
  int y = label.top() + Padding;
  for (const ReadoutLine& line : Current->Lines) {
    painter.setPen(line.Colour);
    painter.drawText(
        QRect(label.left() + Padding, y, label.width() - 2 * Padding, metrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, line.Text);
    y += metrics.height();
  }
}
