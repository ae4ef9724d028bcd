#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Look.h"

int main(int argc, char* argv[]) {
  // The window tests never need a real screen; they must not pop up on one either.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  PrepareApplication(app);
  // The run under a Russian desktop's locale proves nothing if the locale silently fell back to
  // C: QApplication has taken the environment's locale by now, and its decimal comma must show.
  if (const char* wanted = std::getenv("TORIVAL_TEST_DECIMAL_COMMA"); wanted != nullptr) {
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
      std::fprintf(stderr,
                   "gui_tests: the locale %s has no decimal comma here (is it generated? "
                   "localedef -i ru_RU -f UTF-8 ru_RU.UTF-8)\n",
                   wanted);
      return 1;
    }
  }
  return RUN_ALL_TESTS();
}
