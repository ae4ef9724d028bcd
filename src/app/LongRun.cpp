#include "LongRun.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "Text.h"

namespace {

/** The work under way, nested or not, and the windows to close once none is. */
int RunsInProgress = 0;
std::vector<QPointer<QWidget>> ClosingAfterRuns;

/** While the progress dialog shows, it alone takes the mouse and the keyboard, as a modal one
 *  does; unlike a modal one it lets the windows behind it be closed, so that a close asked for
 *  meanwhile reaches them (and waits for the work). */
class InputHold : public QObject {
 public:
  explicit InputHold(QWidget* dialog) : Dialog(dialog) { qApp->installEventFilter(this); }
  ~InputHold() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin: {
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && widget->window() != Dialog;
      }
      default:
        return false;
    }
  }

 private:
  QWidget* Dialog;
};

/** Counts the work while it lives, and closes the windows waiting for it at the end. */
struct RunInProgress {
  RunInProgress() { ++RunsInProgress; }
  ~RunInProgress() {
    if (--RunsInProgress > 0) return;
    for (const QPointer<QWidget>& window : std::exchange(ClosingAfterRuns, {})) {
      if (window) QTimer::singleShot(0, window, [window] { window->close(); });
    }
  }
};

void RunShowing(QWidget* parent, torival::SweepProgress& progress, int total,
                const std::function<void()>& work, int delay, const QString& label) {
  const RunInProgress counted;
  QEventLoop loop;
  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });

  QTimer wait;
  wait.setSingleShot(true);
  QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
  wait.start(delay);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  wait.stop();

  if (!finished) {
    QProgressDialog dialog(label, ToQString(torival::TextOf("run.cancel")), 0, total, parent);
    dialog.setObjectName(QStringLiteral("ProgressDialog"));
    dialog.setWindowTitle(ToQString(torival::TextOf("app.short")));
    const InputHold held(&dialog);
    dialog.setMinimumDuration(0);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
      progress.Cancelled = true;
      dialog.setLabelText(ToQString(torival::TextOf("run.cancelling")));
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog,
                     [&] { dialog.setValue(std::min(total, progress.Frequencies.load())); });
    tick.start(50);
    dialog.setValue(std::min(total, progress.Frequencies.load()));
    dialog.show();
    if (!finished) loop.exec();
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

bool LongRunInProgress() {
  return RunsInProgress > 0;
}

void DeferClose(QWidget* window) {
  ClosingAfterRuns.emplace_back(window);
}

void RunWithProgress(QWidget* parent, torival::SweepProgress& progress, int total,
                     const std::function<void()>& work, int delay) {
  RunShowing(parent, progress, total, work, delay, ToQString(torival::TextOf("run.progress")));
}

void RunWithProgress(QWidget* parent, torival::SweepProgress& progress, int total,
                     const std::function<void()>& work, const QString& label, int delay) {
  RunShowing(parent, progress, total, work, delay, label);
}

WaitCursor::WaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  QApplication::restoreOverrideCursor();
}
