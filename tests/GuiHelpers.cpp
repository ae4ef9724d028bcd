#include "GuiHelpers.h"

#include <charconv>
#include <limits>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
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

void SelectFile(QDialog& dialog, const QString& path) {
  auto* files = qobject_cast<QFileDialog*>(&dialog);
  if (files == nullptr) {
    ADD_FAILURE() << "not a file dialog: " << dialog.objectName().toStdString();
    return;
  }
  if (QWidget* focused = files->focusWidget()) focused->clearFocus();
  files->selectFile(path);
  EXPECT_EQ(files->selectedFiles().value(0), path);
}

void WindowTest::SetUp() {
  Window = std::make_unique<MainWindow>();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
}

float FloatIn(std::string_view text) {
  float value = 0.0F;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return value;
}

QMenu* OpenContextMenu(QWidget* widget) {
  const QPoint at = widget->rect().center();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &rightClick);
  QMenu* menu = nullptr;
  const bool opened = QTest::qWaitFor([&] {
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu != nullptr;
  });
  return opened ? menu : nullptr;
}

DialogWatch::DialogWatch() {
  QObject::connect(&Poll, &QTimer::timeout, [this] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        ErrorBox = true;
        box->reject();
      }
      auto* dialog = qobject_cast<QProgressDialog*>(widget);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      if (!Seen) Label = dialog->labelText();
      Seen = true;
      const QCursor* cursor = QApplication::overrideCursor();
      WaitCursor = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
      auto* button = dialog->findChild<QPushButton*>();
      if (button != nullptr) Button = button->text();
      if (dialog->value() > 0) Moved = true;
      if (Cancel && Moved && button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
    }
  });
  Poll.start(10);
}
