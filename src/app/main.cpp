#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "ErrorBox.h"
#include "Look.h"
#include "MainWindow.h"
#include "Text.h"
#include "recalc/ClassTests.h"
#include "recalc/Files.h"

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
    "usage: torival [FILE.torival | FILE.torival-test] [--fresh] [--screenshot FILE.png] [--version] [--help]\n"
    "Opens the window, as it was last closed, or with the session of FILE.torival, or with\n"
    "the class's test of FILE.torival-test in its exercises.\n"
    "--fresh starts as at the first start and leaves the remembered state as it is.\n"
    "--screenshot saves an image of the window after its start-up recalculation and quits\n"
    "(with QT_QPA_PLATFORM=offscreen it needs no display); like --fresh, it neither takes\n"
    "nor changes the remembered state, so that its image is always the same.\n";

/** Where the window remembers its session between starts. */
QString RememberedSessionPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  return folder + QStringLiteral("/last") + QString::fromUtf8(torival::SessionSuffix.data(),
                                                               torival::SessionSuffix.size());
}

/** What the window's event loop ends with when the window is to be built again. */
constexpr int RebuildStatus = 0x4c41;

/** The language chosen in the window, as its remembered state keeps it; none when that state
 *  names none or cannot be read (the window says why once it shows). */
std::optional<torival::Language> RememberedLanguage(const QString& path) {
  try {
    return torival::ReadSessionFile(std::filesystem::path(path.toStdU16String())).Lang;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  const char* screenshot = nullptr;
  const char* sessionFile = nullptr;
  bool fresh = false;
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
    } else if (std::strcmp(argv[i], "--fresh") == 0) {
      fresh = true;
    } else if (argv[i][0] != '-' && sessionFile == nullptr) {
      sessionFile = argv[i];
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
  const bool remembering = !fresh && screenshot == nullptr;
  const QString remembered = remembering ? RememberedSessionPath() : QString();
  // A language chosen in the window is kept in its remembered state; without one, the desktop's.
  std::optional<torival::Language> chosen;
  if (remembering) chosen = RememberedLanguage(remembered);
  PrepareApplication(app, chosen.value_or(torival::LanguageOfEnvironment()));
  // A language chosen later builds the window again in it, showing what the last one showed.
  std::optional<torival::SessionState> carried;
  for (;;) {
    const torival::Language language = chosen.value_or(torival::LanguageOfEnvironment());
    torival::SetLanguage(language);
    UseQtTexts(app, language);
    MainWindow window;
    window.SetLanguageChoice(chosen);
    // What cannot be taken is said once the window shows; it starts as designed meanwhile.
    QString notice;
    if (remembering) notice = window.RememberIn(remembered);
    if (carried) {
      window.ApplySession(*carried);
    } else if (sessionFile != nullptr) {
      try {
        const QString path = QString::fromLocal8Bit(sessionFile);
        // A class's test opens in «Задания» once the window shows.
        if (path.endsWith(ToQString(torival::TestFileExtension), Qt::CaseInsensitive)) {
          QTimer::singleShot(0, &window, [&window, path] {
            RunGuarded(&window, [&] { window.OpenFile(path); });
          });
        } else {
          window.ApplySession(torival::ReadSessionFile(std::filesystem::path(sessionFile)));
        }
      } catch (const torival::SessionError& error) {
        notice = QString::fromUtf8(error.what());
      }
    }
    if (!notice.isEmpty()) QTimer::singleShot(0, &window, [notice] { ShowNotice(notice); });
    QObject::connect(&window, &MainWindow::LanguageChosen, &window,
                     [&](torival::Language language) {
                       chosen = language;
                       carried = window.CurrentSession(true);
                       QApplication::exit(RebuildStatus);
                     });
    window.show();
    // Without a window manager nothing would activate the window, and the start-up runs wait
    // for its first activation.
    window.activateWindow();
    if (screenshot != nullptr) {
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (window.RunCount() < 2) return;
        poll.stop();
        // Written as sessions are: a full disk leaves no truncated image.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        window.grab().save(&buffer, "PNG");
        const std::string reason = torival::WriteFileWhole(
            std::filesystem::path(screenshot),
            std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
        if (!reason.empty()) std::fprintf(stderr, "torival: %s: %s\n", screenshot, reason.c_str());
        QApplication::exit(reason.empty() ? 0 : 1);
      });
      poll.start(20);
      return QApplication::exec();
    }
    const int status = QApplication::exec();
    if (status != RebuildStatus) return status;
    // The state the window showed is remembered in its new language too.
    window.close();
  }
}
