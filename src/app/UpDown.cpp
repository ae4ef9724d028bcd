#include "UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), Buddy(buddy), Minimum(minimum), Maximum(maximum), LastPosition(position) {
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setObjectName(QStringLiteral("Up"));
  down->setObjectName(QStringLiteral("Down"));
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up, down}) {
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
  }
  connect(up, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
  SetPosition(position);
}

int UpDown::Position() const {
  bool ok = false;
  const int typed = Buddy->text().toInt(&ok);
  if (ok) LastPosition = std::clamp(typed, Minimum, Maximum);
  return LastPosition;
}

void UpDown::SetPosition(int position) {
  LastPosition = std::clamp(position, Minimum, Maximum);
  const QString shown = QString::number(LastPosition);
  if (Buddy->text() != shown) Buddy->setText(shown);
}

void UpDown::Step(int delta) {
  emit Changing();
  SetPosition(Position() + delta);
  emit Click();
}

void UpDown::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  findChild<QToolButton*>(QStringLiteral("Up"))->setGeometry(0, 0, width(), half);
  findChild<QToolButton*>(QStringLiteral("Down"))->setGeometry(0, half, width(), height() - half);
}
