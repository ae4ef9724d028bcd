#pragma once

// Helpers for driving the real window: a shown and activated instance, controls by object name,
// and the answering of modal boxes that a handler opens.

#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string_view>

#include "MainWindow.h"

/** A float as the program writes it (the shortest text that reads back as that float), read
 *  the same under every locale: the C library's own reading stops at a point under one with a
 *  decimal comma. NaN for text that is not one whole float. */
float FloatIn(std::string_view text);

/** What a modal message box showed before the test closed it. */
struct SeenBox {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QString ObjectName;
};

/**
 * Closes, with OK, every message box that opens while it lives, and remembers what each showed.
 * It polls for the box from the nested event loop, so the handler that opened it goes on.
 */
class BoxAnswerer {
 public:
  /** whileShown runs while each box is still open, before it is closed. */
  explicit BoxAnswerer(std::function<void()> whileShown = {});
  const std::vector<SeenBox>& Seen() const { return Boxes; }

 private:
  std::vector<SeenBox> Boxes;
  std::function<void()> WhileShown;
  std::unique_ptr<QTimer> Poll;
};

/**
 * Answers every other modal dialog that opens while it lives (a colour dialog, say) with the
 * given action, which must accept or reject it.
 */
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::function<void(QDialog&)> answer);
  int Count() const { return Answered; }

 private:
  std::function<void(QDialog&)> Answer;
  int Answered = 0;
  std::unique_ptr<QTimer> Poll;
};

/** Watches for the progress dialog while a long run holds the test in its event loop, and
 *  cancels the run once the dialog has moved (unless told not to). */
struct DialogWatch {
  bool Seen = false;
  bool Moved = false;
  bool WaitCursor = false;
  bool ErrorBox = false;
  QString Label;
  QString Button;
  bool Cancel = true;
  QTimer Poll;

  DialogWatch();
};

/** Chooses a path in a file dialog as a user typing it would. Qt's dialog leaves its name field
 *  alone while that field has the focus, which it gains at a moment of its own after showing. */
void SelectFile(QDialog& dialog, const QString& path);

class QMenu;

/** Right-clicks the middle of a widget and waits for the menu that opens: null if none does. */
QMenu* OpenContextMenu(QWidget* widget);

/** A main window, shown and activated, with its start-up recalculations done. */
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;

  template <typename Widget>
  Widget* Find(const char* name) const {
    auto* widget = Window->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  std::unique_ptr<MainWindow> Window;
};
