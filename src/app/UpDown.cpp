/*
 * The buddy field's text is the source of the position: Step reads it through Position, adds the
 * delta and writes the result back through SetPosition, so a number typed by hand is where the
 * next arrow click starts.
 */
#include "UpDown.h"

#include <QLineEdit>
#include <QToolButton>

#include "tool/Controls.h"

UpDown::UpDown(QLineEdit* buddy, int position, QWidget* parent)
    : QWidget(parent), Buddy(buddy), LastPosition(position) {
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setObjectName(QStringLiteral("Up"));
  down->setObjectName(QStringLiteral("Down"));
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up, down}) {
    button->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow repeats clicked, and each repeat runs a whole Step with both signals.
    button->setAutoRepeat(true);
  }
  connect(up, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
  SetPosition(position);
}

int UpDown::Position() const {
  LastPosition = torival::PenWidthOf(Buddy->text().toStdString(), LastPosition);
  return LastPosition;
}

void UpDown::SetPosition(int position) {
  LastPosition = torival::ClampedPenWidth(position);
  const QString shown = QString::number(LastPosition);
  // Equal text is left alone, so the cursor stays put and the field emits no textChanged.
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
