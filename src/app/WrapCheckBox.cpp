/*
 * Paints the check box in two passes: the style draws it without a caption, then the caption is
 * drawn word-wrapped beside the indicator.
 */
#include "WrapCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void WrapCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
  option.text = caption;
  QRect textRect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  // Reaching to the widget's edge, the text wraps only there.
  textRect.setRight(rect().right());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, caption);
}
