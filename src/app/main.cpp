#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Look.h"
#include "MainWindow.h"

namespace {

/** Whether a window can be shown: a platform was asked for, or a display is there. */
bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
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
  return QApplication::exec();
}
