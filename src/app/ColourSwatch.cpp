#include "ColourSwatch.h"

ColourSwatch::ColourSwatch(const QColor& colour, QWidget* parent)
    : ClickLabel(QStringLiteral("    "), parent) {
  // A label takes the window's background role (a 3-D face); the swatch paints its own colour.
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);
  QPalette shown = palette();
  shown.setColor(QPalette::WindowText, Qt::red);
  setPalette(shown);
  SetColour(colour);
}

QColor ColourSwatch::Colour() const {
  return palette().color(QPalette::Window);
}

void ColourSwatch::SetColour(const QColor& colour) {
  QPalette shown = palette();
  shown.setColor(QPalette::Window, colour);
  setPalette(shown);
}
