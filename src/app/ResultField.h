#pragma once

#include <QWidget>

/**
 * A disabled one-line field that only the program writes: it holds a text of any length and
 * draws the part that fits. Coded forms of long sequences run to millions of characters, which
 * an editable line would lay out in full at every recalculation. Its tooltip holds the text
 * whole (up to a limit), as the field itself shows only its beginning.
 */
class ResultField : public QWidget {
  Q_OBJECT

 public:
  explicit ResultField(QWidget* parent = nullptr);

  QString text() const { return Text; }
  void setText(const QString& text);
  /** Characters [first, first + length) lit, and drawn in view; none for a length of 0. */
  void SetLit(int first, int length);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString Text;
  int LitFirst = 0;
  int LitLength = 0;
};
