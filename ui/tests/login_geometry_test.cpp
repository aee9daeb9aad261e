/*
 * Checks the login window's geometry and its keyboard message test. The login browser's corner
 * must be the login window's corner plus a fixed offset, scaled with the DPI, and the page size
 * must scale alike. The keyboard test is a range check, tried inside and just outside both ends.
 */
#include "ui/login_geometry.h"

#include <gtest/gtest.h>

namespace {

// At 96 DPI the offset is 490 across and 215 down: 410 + 490 = 900 and 235 + 215 = 450. Negative
// corners follow the same sum, with no clamping to the screen.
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
    const POINT corner = LoginBrowserPosition(c.left, c.top, 96);
    EXPECT_EQ(corner.x, c.x) << c.left << "," << c.top;
    EXPECT_EQ(corner.y, c.y) << c.left << "," << c.top;
  }
}

// Halves round up: at 144 DPI, 215 × 1.5 = 322.5 becomes 323, and 50 + 323 = 373.
TEST(LoginGeometryTest, TheOffsetAndThePageSizeAreUnitsAtTheLoginWindowsDpi) {
  struct Case {
    UINT dpi;
    POINT corner;  // of the login browser, beside a login window at (100, 50)
    RECT page;
  };
  constexpr Case kCases[] = {
      {96, {590, 265}, {0, 0, 600, 380}},
      {120, {713, 319}, {0, 0, 750, 475}},  // 612.5 and 268.75, rounded
      {144, {835, 373}, {0, 0, 900, 570}},
      {192, {1080, 480}, {0, 0, 1200, 760}},
  };
  for (const Case& c : kCases) {
    const POINT corner = LoginBrowserPosition(100, 50, c.dpi);
    EXPECT_EQ(corner.x, c.corner.x) << c.dpi;
    EXPECT_EQ(corner.y, c.corner.y) << c.dpi;
    const RECT page = LoginPageBrowserRect(c.dpi);
    EXPECT_EQ(page.right, c.page.right) << c.dpi;
    EXPECT_EQ(page.bottom, c.page.bottom) << c.dpi;
  }
}

TEST(LoginGeometryTest, KeyboardMessagesAreWmKeydownToWmUnichar) {
  // Both ends are included.
  for (UINT message = WM_KEYDOWN; message <= WM_UNICHAR; ++message) {
    EXPECT_TRUE(IsKeyboardMessage(message)) << message;
  }
  for (UINT message : {UINT(WM_KEYDOWN - 1), UINT(WM_UNICHAR + 1), UINT(WM_TIMER),
                       UINT(WM_LBUTTONDOWN), UINT(WM_IME_CHAR), 0u}) {
    EXPECT_FALSE(IsKeyboardMessage(message)) << message;
  }
}

}  // namespace
