#include "GuiHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

BoxAnswerer::BoxAnswerer(std::function<void()> whileShown)
    : WhileShown(std::move(whileShown)), Poll(std::make_unique<QTimer>()) {
  Poll->setInterval(5);
  QObject::connect(Poll.get(), &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    Boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->objectName()});
    if (WhileShown) WhileShown();
    box->button(QMessageBox::Ok)->click();
  });
  Poll->start();
}

DialogAnswerer::DialogAnswerer(std::function<void(QDialog&)> answer)
    : Answer(std::move(answer)), Poll(std::make_unique<QTimer>()) {
  Poll->setInterval(5);
  QObject::connect(Poll.get(), &QTimer::timeout, [this] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || qobject_cast<QMessageBox*>(dialog)) return;
    ++Answered;
    Answer(*dialog);
  });
  Poll->start();
}

void WindowTest::SetUp() {
  Window = std::make_unique<MainWindow>();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
}
