#pragma once

// An encode exercise's grid in the window: it paints the application layer's picture and hands
// it the learner's clicks and keys; what the grid holds is the answer field's text.

#include <QWidget>

#include "tool/LevelGrid.h"

class LevelGridView : public QWidget {
  Q_OBJECT

 public:
  /** Paints and works `grid`, which outlives it. */
  LevelGridView(torival::LevelGrid& grid, QWidget* parent);

  const torival::LevelGrid& Grid() const { return Levels; }
  /** What the answer field holds now, drawn. */
  void ReadTyped(const QString& typed);
  QSize sizeHint() const override;

 signals:
  /** The learner drew: the field's text is now `typed`. */
  void Drawn(const QString& typed);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Changed();

  torival::LevelGrid& Levels;
};
