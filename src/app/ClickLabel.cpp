/*
 * Remembers whether the last press was of the left button, and emits Click only after the base
 * class handled the release.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  Pressed = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = Pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
  Pressed = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit Click();
}
