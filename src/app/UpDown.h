#pragma once

#include <QWidget>

class QLineEdit;

/**
 * A pair of arrow buttons that steps a whole number within a range and shows it in a buddy
 * field. A number typed into the buddy becomes the position, clamped into the range.
 */
class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent);

  /** The buddy's number clamped into the range; the last position when it holds none. */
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
  int Minimum;
  int Maximum;
  mutable int LastPosition;
};
