#include "ResultField.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include "Text.h"
#include "tool/Controls.h"
#include "tool/Design.h"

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

void ResultField::SetLit(int first, int length) {
  if (first == LitFirst && length == LitLength) return;
  LitFirst = first;
  LitLength = length;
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
  // Drawn from where the lit characters are in view, a quarter of the width after the start.
  const QFontMetrics metrics(font());
  int from = 0;
  const int litEnd = std::min<int>(LitFirst + LitLength, static_cast<int>(Text.size()));
  if (LitLength > 0 && metrics.horizontalAdvance(Text.left(litEnd)) > contents.width()) {
    from = LitFirst;
    while (from > 0 && metrics.horizontalAdvance(Text.mid(from - 1, LitFirst - from + 1)) <
                           contents.width() / 4) {
      --from;
    }
  }
  // A character is at least one pixel wide, so no more than the width's worth can show.
  const QString visible = Text.mid(from, contents.width());
  painter.setClipRect(contents);
  if (LitLength > 0 && LitFirst < Text.size()) {
    const QColor lit = QColor::fromRgb(torival::StepLitColour);
    const int x = contents.left() + metrics.horizontalAdvance(Text.mid(from, LitFirst - from));
    painter.fillRect(QRect(x, contents.top() + 2, metrics.horizontalAdvance(Text.mid(LitFirst, litEnd - LitFirst)),
                           contents.height() - 4),
                     lit);
  }
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, visible);
}
