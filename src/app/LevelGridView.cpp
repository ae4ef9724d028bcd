#include "LevelGridView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "FieldKeys.h"
#include "Text.h"
#include "tool/Design.h"

using torival::LevelGridDesign;

LevelGridView::LevelGridView(torival::LevelGrid& grid, QWidget* parent)
    : QWidget(parent), Levels(grid) {
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(sizeHint());
}

QSize LevelGridView::sizeHint() const {
  return {LevelGridDesign.RowLabelWidth +
              static_cast<int>(Levels.Columns()) * LevelGridDesign.CellWidth + 1,
          LevelGridDesign.ColumnLabelHeight +
              static_cast<int>(Levels.Rows()) * LevelGridDesign.CellHeight + 1};
}

void LevelGridView::ReadTyped(const QString& typed) {
  Levels.Read(typed.toStdString());
  update();
}

void LevelGridView::Changed() {
  update();
  emit Drawn(ToQString(Levels.Text()));
}

void LevelGridView::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const double x = (at.x() - LevelGridDesign.RowLabelWidth) / LevelGridDesign.CellWidth;
  const double y = (at.y() - LevelGridDesign.ColumnLabelHeight) / LevelGridDesign.CellHeight;
  if (x < 0 || y < 0) return;
  setFocus(Qt::MouseFocusReason);
  Levels.Choose(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
  Changed();
}

void LevelGridView::keyPressEvent(QKeyEvent* event) {
  const std::optional<torival::GridMove> move =
      torival::GridMoveOfKey(DomKeyName(event->key()).toStdString());
  if (!move) {
    QWidget::keyPressEvent(event);
    return;
  }
  Levels.Move(*move);
  Changed();
}

void LevelGridView::paintEvent(QPaintEvent*) {
  const torival::GridPicture picture = Levels.Picture();
  const double w = LevelGridDesign.CellWidth;
  const double h = LevelGridDesign.CellHeight;
  const double left = LevelGridDesign.RowLabelWidth;
  const double top = LevelGridDesign.ColumnLabelHeight;
  const auto cell = [&](std::size_t column, double row, double rows) {
    return QRectF(left + static_cast<double>(column) * w, top + row * h, w, rows * h);
  };
  const double rows = static_cast<double>(picture.Rows);
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  QColor wrong = QColor::fromRgb(torival::WrongAnswerColour);
  wrong.setAlpha(LevelGridDesign.WrongAlpha);
  for (const std::size_t column : picture.Wrong) painter.fillRect(cell(column, 0, rows), wrong);
  painter.setPen(palette().color(QPalette::Text));
  for (std::size_t row = 0; row < picture.Rows; ++row) {
    painter.drawText(QRectF(0, top + static_cast<double>(row) * h, left - 4, h),
                     Qt::AlignRight | Qt::AlignVCenter, ToQString(picture.RowLabels[row]));
  }
  for (std::size_t column = 0; column < picture.Columns; ++column) {
    if (picture.ColumnLabels[column].empty()) continue;
    painter.drawText(QRectF(left + static_cast<double>(column) * w, 0, 2 * w, top),
                     Qt::AlignCenter, ToQString(picture.ColumnLabels[column]));
  }
  // Thin lines between half bits, darker ones between bits.
  const QColor grid = QColor::fromRgb(torival::GridColour);
  for (std::size_t column = 0; column <= picture.Columns; ++column) {
    painter.setPen(
        QPen(column % 2 == 0 ? QColor::fromRgb(LevelGridDesign.BitLine) : grid, 1));
    const double x = left + static_cast<double>(column) * w;
    painter.drawLine(QPointF(x, top), QPointF(x, top + rows * h));
  }
  painter.setPen(QPen(grid, 1));
  for (std::size_t row = 0; row <= picture.Rows; ++row) {
    const double y = top + static_cast<double>(row) * h;
    painter.drawLine(QPointF(left, y), QPointF(left + static_cast<double>(picture.Columns) * w, y));
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(LevelGridDesign.Trace), LevelGridDesign.TraceWidth,
                      Qt::SolidLine, Qt::SquareCap));
  for (const auto& [x0, y0, x1, y1] : picture.Trace) {
    painter.drawLine(QPointF(left + x0 * w, top + y0 * h), QPointF(left + x1 * w, top + y1 * h));
  }
  if (hasFocus() && picture.Columns > 0) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell(picture.Cursor, 0, rows).adjusted(1, 1, -1, -1));
  }
}
