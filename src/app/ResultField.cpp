#include "ResultField.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include "Text.h"
#include "tool/Controls.h"

ResultField::ResultField(QWidget* parent) : QWidget(parent) {
  setEnabled(false);
  setFocusPolicy(Qt::NoFocus);
  // Not opaque: the frame's rounded, shaded edge leaves pixels to the page beneath, which an
  // opaque widget would leave to whatever was drawn there before (in a grabbed image, anything).
}

void ResultField::setText(const QString& text) {
  if (text == Text) return;
  Text = text;
  setToolTip(ToQString(torival::HoverText(text.toStdString())));
  update();
}

void ResultField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = rect();
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  frame.features = QStyleOptionFrame::None;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

  const QRect contents = rect().adjusted(frame.lineWidth + 2, 0, -frame.lineWidth - 2, 0);
  // A character is at least one pixel wide, so no more than the width's worth can show.
  const QString visible = Text.left(contents.width());
  painter.setClipRect(contents);
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, visible);
}
