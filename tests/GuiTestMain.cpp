#include <gtest/gtest.h>

#include <QApplication>

#include "Look.h"

int main(int argc, char* argv[]) {
  // The window tests never need a real screen; they must not pop up on one either.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  PrepareApplication(app);
  return RUN_ALL_TESTS();
}
