#pragma once

#include <QCheckBox>

/** A check box whose caption wraps onto further lines when it does not fit its width. */
class WrapCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
