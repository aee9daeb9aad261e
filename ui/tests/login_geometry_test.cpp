#include "ui/login_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(LoginGeometryTest, TheLoginBrowserSitsAtTheSameOffsetWhereverTheLoginWindowIs) {
  struct Case {
    int left, top, x, y;
  };
  constexpr Case kCases[] = {
      // Centred on a 1920 x 1080 screen.
      {410, 235, 900, 450},
      {0, 0, 490, 215},
      // Left of and above the primary screen.
      {-1100, -610, -610, -395},
      {-490, -215, 0, 0},
      // Minimised.
      {-32000, -32000, -31510, -31785},
      // A second screen on the right.
      {1920, 0, 2410, 215},
  };
  for (const Case& c : kCases) {
    const POINT corner = LoginBrowserPosition(c.left, c.top);
    EXPECT_EQ(corner.x, c.x) << c.left << "," << c.top;
    EXPECT_EQ(corner.y, c.y) << c.left << "," << c.top;
  }
}

TEST(LoginGeometryTest, KeyboardMessagesAreWmKeydownToWmUnichar) {
  for (UINT message = WM_KEYDOWN; message <= WM_UNICHAR; ++message) {
    EXPECT_TRUE(IsKeyboardMessage(message)) << message;
  }
  for (UINT message : {UINT(WM_KEYDOWN - 1), UINT(WM_UNICHAR + 1), UINT(WM_TIMER),
                       UINT(WM_LBUTTONDOWN), UINT(WM_IME_CHAR), 0u}) {
    EXPECT_FALSE(IsKeyboardMessage(message)) << message;
  }
}

}  // namespace
