#pragma once

#include <QWidget>

class QLineEdit;

/**
 * A pair of arrow buttons that steps a pen's width within the pens' limits and shows it in a
 * buddy field. What is typed into the buddy counts as the width field's rule says.
 */
class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(QLineEdit* buddy, int position, QWidget* parent);

  /** The width the buddy's text gives; the last position when it gives none. */
  int Position() const;
  void SetPosition(int position);

  /** Steps by +1 or -1 as an arrow click does: Changing, the new position, then Click. */
  void Step(int delta);

 signals:
  /** An arrow was pressed; the position still holds its old value. */
  void Changing();
  /** An arrow was clicked and the position has its new value. */
  void Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* Buddy;
  mutable int LastPosition;
};
