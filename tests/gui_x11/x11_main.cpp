// GoogleTest main for the tests that need a real X server: the window is
// drawn by X and grabbed from the screen as a user would see it.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::getenv("DISPLAY") == nullptr) {
    std::puts("skipped: no X display (run through tests/gui_x11/run-under-xvfb)");
    return 77;
  }
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
