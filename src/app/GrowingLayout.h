#pragma once

// The window's controls stand where the design puts them; a frame larger than the design's gives
// its extra room to the wide controls (the sequence fields, the coded forms and the charts), and
// the controls at the right and at the bottom move with those edges. A smaller frame cuts the
// window, as the design's did.

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

class GrowingLayout {
 public:
  /**
   * Keeps the design geometry of `window`'s controls, and of those on the pages of its tab
   * widgets. The `charts`, top to bottom, share the extra height by their design heights.
   */
  GrowingLayout(QWidget* window, QSize design, std::vector<QWidget*> charts);

  /** Lays the controls out for a client area of `size`, each at `scale` times its design place
   *  and font (a projector's presentation size). */
  void Apply(QSize size, double scale = 1.0) const;

 private:
  struct Placed {
    QPointer<QWidget> Widget;
    QRect Design;
    QFont Font;
  };

  QSize Design;
  /** The scale the controls' fonts were last given. */
  mutable double Applied = 1.0;
  std::vector<Placed> Controls;
  std::vector<Placed> Charts;
};
