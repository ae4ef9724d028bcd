#include "LongRun.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <atomic>
#include <optional>
#include <thread>

#include "Text.h"

namespace {

void RunShowing(QWidget* parent, torival::SweepProgress& progress, int total,
                const std::function<void()>& work, int delay, const QString& label) {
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
    dialog.setWindowModality(Qt::ApplicationModal);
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
