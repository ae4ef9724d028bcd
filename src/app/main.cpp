#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Look.h"
#include "MainWindow.h"

namespace {

/** Whether a window can be shown. Only X11 and Wayland need a display named in the
 *  environment; there, a platform asked for explicitly (offscreen, say) needs none. */
bool HasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
#else
  return true;
#endif
}

constexpr const char* Usage =
    "usage: torival [--screenshot FILE.png] [--version] [--help]\n"
    "Opens the window. --screenshot saves an image of the window after its start-up\n"
    "recalculation and quits (with QT_QPA_PLATFORM=offscreen it needs no display).\n";

}  // namespace

int main(int argc, char* argv[]) {
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("torival %s\n", TORIVAL_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      std::fprintf(stderr, "torival: unknown option %s\n%s", argv[i], Usage);
      return 2;
    }
  }
  if (!HasDisplay()) {
    std::fputs("torival: no display to show the window on (DISPLAY is not set)\n", stderr);
    return 1;
  }
  QApplication app(argc, argv);
  PrepareApplication(app);

  MainWindow window;
  window.show();
  // Without a window manager nothing would activate the window, and the start-up runs wait for
  // its first activation.
  window.activateWindow();
  if (screenshot != nullptr) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
      if (window.RunCount() < 2) return;
      poll.stop();
      const bool saved = window.grab().save(QString::fromLocal8Bit(screenshot));
      if (!saved) std::fprintf(stderr, "torival: cannot write %s\n", screenshot);
      QApplication::exit(saved ? 0 : 1);
    });
    poll.start(20);
    return QApplication::exec();
  }
  return QApplication::exec();
}
