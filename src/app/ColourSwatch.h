#pragma once

#include <QColor>

#include "ClickLabel.h"

/** A small patch of a sequence's colour that reports a click. */
class ColourSwatch : public ClickLabel {
  Q_OBJECT

 public:
  ColourSwatch(const QColor& colour, QWidget* parent);

  QColor Colour() const;
  void SetColour(const QColor& colour);
};
