/*
 * Checks that ScaleToDpi turns a length into the nearest pixel count, with 96 DPI as a factor of
 * 1. A table covers single lengths in both signs, a second test covers sizes, points, rectangles
 * and the bare factor, and a third compares the DPI of a real window with what GDI reports.
 */
#include "base/dpi.h"

#include <gtest/gtest.h>

namespace {

using velmora::ScaleToDpi;

struct ScaleCase {
  int length;
  UINT dpi;
  // Expected for the positive length: 46 at 120 DPI is 46 * 1.25 = 57.5, so 58.
  int pixels;
};

class ScaleToDpiTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleToDpiTest, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
  const ScaleCase c = GetParam();
  EXPECT_EQ(ScaleToDpi(c.length, c.dpi), c.pixels);
  // Rounding must mirror around zero: -46 at 120 DPI is -57.5 and has to give -58, where rounding
  // halves up would give -57.
  EXPECT_EQ(ScaleToDpi(-c.length, c.dpi), -c.pixels);
}

// The skins' own lengths at 100, 125, 150 and 200 %.
INSTANTIATE_TEST_SUITE_P(SkinLengths, ScaleToDpiTest,
                         testing::Values(ScaleCase{1, 96, 1}, ScaleCase{1, 120, 1},
                                         ScaleCase{1, 144, 2}, ScaleCase{1, 192, 2},
                                         ScaleCase{2, 120, 3}, ScaleCase{7, 120, 9},
                                         ScaleCase{12, 120, 15}, ScaleCase{12, 144, 18},
                                         ScaleCase{32, 120, 40}, ScaleCase{32, 144, 48},
                                         ScaleCase{46, 120, 58}, ScaleCase{46, 144, 69},
                                         ScaleCase{490, 120, 613}, ScaleCase{1100, 144, 1650},
                                         ScaleCase{1440, 120, 1800}, ScaleCase{1440, 192, 2880},
                                         ScaleCase{10000, 192, 20000}, ScaleCase{0, 192, 0}));

TEST(ScaleToDpiTest, ScalesEachPartOfSizesPointsAndRectangles) {
  EXPECT_EQ(ScaleToDpi(SIZE{1100, 610}, 144).cx, 1650);
  EXPECT_EQ(ScaleToDpi(SIZE{1100, 610}, 144).cy, 915);
  EXPECT_EQ(ScaleToDpi(POINT{490, -215}, 192).x, 980);
  EXPECT_EQ(ScaleToDpi(POINT{490, -215}, 192).y, -430);
  // Each edge is scaled on its own: 8 * 1.25 is exactly 10, while 7 * 1.25 = 8.75 goes up to 9.
  const RECT padding = ScaleToDpi(RECT{8, 7, 0, 7}, 120);
  EXPECT_EQ(padding.left, 10);
  EXPECT_EQ(padding.top, 9);
  EXPECT_EQ(padding.right, 0);
  EXPECT_EQ(padding.bottom, 9);
  EXPECT_DOUBLE_EQ(velmora::ScaleFactor(144), 1.5);
}

TEST(WindowDpiTest, AWindowHasTheDpiOfTheScreenItIsOn) {
  // STATIC is a class the system registers, and without WS_VISIBLE the window stays hidden.
  const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const HDC screen = GetDC(nullptr);
  const UINT system = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
  ReleaseDC(nullptr, screen);
  // One monitor here, so the window's, the monitor's and the system's DPI are one.
  EXPECT_EQ(velmora::WindowDpi(window), system);
  EXPECT_EQ(velmora::MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)), system);
  DestroyWindow(window);
}

}  // namespace
