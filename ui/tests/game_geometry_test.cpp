#include "ui/game_geometry.h"

#include <gtest/gtest.h>

#include "window_test_support.h"

namespace {

TEST(GameWindowStartRect, CentresWhereTheWindowFitsAndSizesDownToTheEdgeWhereItDoesNot) {
  struct Case {
    const char* name;
    RECT workArea;
    RECT window;
  };
  const Case cases[] = {
      // Room for 1440 x 900: centred by the work area's right and bottom edges alone.
      {"taskbar at the bottom", {0, 0, 1920, 1040}, {240, 70, 1680, 970}},
      {"taskbar on the left", {60, 0, 1920, 1080}, {240, 90, 1680, 990}},
      {"taskbar at the top", {0, 40, 1920, 1080}, {240, 90, 1680, 990}},
      {"exact fit", {0, 0, 1440, 900}, {0, 0, 1440, 900}},
      // Halving truncates toward zero.
      {"odd room left over", {0, 0, 1443, 903}, {1, 1, 1441, 901}},
      // No room in a direction: the work area's span in that direction.
      {"1920 x 1080 at 125 %", {0, 0, 1536, 824}, {48, 0, 1488, 824}},
      {"1366 x 768", {0, 0, 1366, 728}, {0, 0, 1366, 728}},
      {"1280 x 720", {0, 0, 1280, 680}, {0, 0, 1280, 680}},
      {"narrower but taller", {0, 0, 1280, 984}, {0, 42, 1280, 942}},
      {"wider but shorter", {0, 0, 2560, 720}, {560, 0, 2000, 720}},
      {"smaller than the window", {0, 0, 1024, 738}, {0, 0, 1024, 738}},
      {"one pixel short", {0, 0, 1439, 899}, {0, 0, 1439, 899}},
      {"three pixels short", {0, 0, 1437, 897}, {0, 0, 1437, 897}},
      // Sized down, the window starts at the work area's edge, clear of the taskbar.
      {"short, taskbar at the top", {0, 40, 1366, 768}, {0, 40, 1366, 768}},
      {"narrow, taskbar on the left", {60, 0, 1366, 1080}, {60, 90, 1366, 990}},
      // Both edges count for the room: 1440 from the screen's left edge, 1380 beside the taskbar.
      {"room only with the taskbar's width", {60, 0, 1440, 900}, {60, 0, 1440, 900}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GameWindowStartRect(c.workArea, 96), c.window);
  }
}

TEST(BrowserRect, LeavesTheCaptionAndTheMargins) {
  struct Case {
    RECT client;
    RECT browser;
  };
  const Case cases[] = {
      {{0, 0, 1440, 900}, {2, 32, 2 + 1437, 32 + 866}},
      {{0, 0, 1920, 1080}, {2, 32, 2 + 1917, 32 + 1046}},
      // Only the size of the client rectangle counts.
      {{10, 20, 1450, 920}, {2, 32, 2 + 1437, 32 + 866}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.client));
    EXPECT_EQ(BrowserRect(c.client, 96), c.browser);
  }
}

TEST(CaptionBarRect, SpansTheClientWidthAtItsOwnHeight) {
  EXPECT_EQ(CaptionBarRect({0, 0, 1440, 900}, 32), (RECT{0, 0, 1440, 32}));
  EXPECT_EQ(CaptionBarRect({0, 0, 800, 600}, 40), (RECT{0, 0, 800, 40}));
}

TEST(FullScreenPlacementRect, LandsOnThePrimaryScreenWhereverTheTaskbarIs) {
  struct Case {
    const char* name;
    RECT workArea;
    RECT placement;
  };
  const SIZE screen{1920, 1080};
  const Case cases[] = {
      {"taskbar at the bottom", {0, 0, 1920, 1040}, {0, 0, 1920, 1080}},
      {"taskbar on the left", {60, 0, 1920, 1080}, {-60, 0, 1860, 1080}},
      {"taskbar at the top", {0, 40, 1920, 1080}, {0, -40, 1920, 1040}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT placement = FullScreenPlacementRect(c.workArea, screen);
    EXPECT_EQ(placement, c.placement);
    // Placement rectangles are relative to the work area: shifted back, it is the whole screen.
    RECT onScreen = placement;
    OffsetRect(&onScreen, c.workArea.left, c.workArea.top);
    EXPECT_EQ(onScreen, FullScreenRect(screen));
  }
}

TEST(KeepOnScreen, AMoveOrSizeEndsOnTheScreenAndOtherChangesPass) {
  struct Case {
    const char* name;
    WINDOWPOS pos;
    WINDOWPOS kept;
  };
  const RECT screen{0, 0, 1920, 1080};
  constexpr UINT kZOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  const Case cases[] = {
      {"moved and sized",
       {nullptr, nullptr, 240, 70, 1440, 900, 0},
       {nullptr, nullptr, 0, 0, 1920, 1080, 0}},
      {"moved only",
       {nullptr, nullptr, 240, 70, 0, 0, SWP_NOSIZE},
       {nullptr, nullptr, 0, 0, 1920, 1080, 0}},
      {"sized only",
       {nullptr, nullptr, 0, 0, 1440, 900, SWP_NOMOVE | SWP_NOZORDER},
       {nullptr, nullptr, 0, 0, 1920, 1080, SWP_NOZORDER}},
      {"z-order only",
       {nullptr, nullptr, 5, 5, 10, 10, kZOrderOnly},
       {nullptr, nullptr, 5, 5, 10, 10, kZOrderOnly}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WINDOWPOS pos = c.pos;
    KeepOnScreen(pos, screen);
    EXPECT_EQ((RECT{pos.x, pos.y, pos.cx, pos.cy}),
              (RECT{c.kept.x, c.kept.y, c.kept.cx, c.kept.cy}));
    EXPECT_EQ(pos.flags, c.kept.flags);
  }
}

TEST(BarStartPosition, TopCentreOfTheScreen) {
  EXPECT_EQ(BarStartPosition({1920, 1080}, 96).x, 855);
  EXPECT_EQ(BarStartPosition({1920, 1080}, 96).y, 0);
  EXPECT_EQ(BarStartPosition({1025, 768}, 96).x, 512 - 105);
}

TEST(BarRect, HiddenAndRevealedPositions) {
  struct Case {
    const char* name;
    RECT workArea;
    int dy;
    RECT bar;
  };
  const Case cases[] = {
      {"hidden on 1920", {0, 0, 1920, 1040}, kBarHiddenOffset, {855, -33, 1065, 1}},
      {"revealed on 1920", {0, 0, 1920, 1040}, kBarRevealedOffset, {855, -1, 1065, 33}},
      // The left edge plays no part: the bar centres on 0..W.right.
      {"taskbar on the left", {60, 0, 1920, 1080}, kBarHiddenOffset, {855, -33, 1065, 1}},
      {"exactly as wide as the bar", {0, 0, 210, 100}, kBarRevealedOffset, {0, -1, 210, 33}},
      // Narrower than the bar: pushed left to end at 200, then halved again to -15.
      {"200 wide", {0, 0, 200, 100}, kBarHiddenOffset, {-15, -33, 195, 1}},
      {"odd width", {0, 0, 1025, 768}, kBarRevealedOffset, {407, -1, 617, 33}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT bar = BarRect(c.workArea, c.dy, 96);
    EXPECT_EQ(bar, c.bar);
    EXPECT_EQ(RectWidth(bar), 210);
    EXPECT_EQ(RectHeight(bar), 34);
  }
}

TEST(BarRect, StartAndLaterPositionsAgreeWhenTheWorkAreaReachesTheRightEdge) {
  EXPECT_EQ(BarStartPosition({1920, 1080}, 96).x,
            BarRect({0, 0, 1920, 1040}, kBarHiddenOffset, 96).left);
}

// The program's lengths on screens at 100, 125, 150 and 200 %: the same windows for the player, in
// the pixels of each.
TEST(GameGeometryAtDpi, TheWindowItsBrowserAndTheBarKeepTheirSizeInUnits) {
  struct Case {
    UINT dpi;
    RECT workArea;
    RECT window;     // GameWindowStartRect
    RECT browser;    // BrowserRect of a client of the window's size
    RECT hiddenBar;  // BarRect
    RECT revealedBar;
  };
  const Case cases[] = {
      {96,
       {0, 0, 1920, 1040},
       {240, 70, 1680, 970},
       {2, 32, 1439, 898},
       {855, -33, 1065, 1},
       {855, -1, 1065, 33}},
      // 1920 x 1080 at 125 %: 1800 fits across, 1125 does not fit down.
      {120,
       {0, 0, 1920, 1040},
       {60, 0, 1860, 1040},
       {3, 40, 1799, 1037},
       {828, -42, 1091, 1},
       {828, -2, 1091, 41}},
      {120,
       {0, 0, 2560, 1400},
       {380, 137, 2180, 1262},
       {3, 40, 1799, 1122},
       {1148, -42, 1411, 1},
       {1148, -2, 1411, 41}},
      // 1920 x 1080 at 150 %, the commonest laptop: the small-screen rule, in pixels.
      {144,
       {0, 0, 1920, 1040},
       {0, 0, 1920, 1040},
       {3, 48, 1918, 1037},
       {802, -49, 1117, 2},
       {802, -1, 1117, 50}},
      {144,
       {0, 0, 3840, 2100},
       {840, 375, 3000, 1725},
       {3, 48, 2158, 1347},
       {1762, -49, 2077, 2},
       {1762, -1, 2077, 50}},
      // A 4K monitor at 200 %: 1440 x 900 units fit, twice the pixels.
      {192,
       {0, 0, 3840, 2100},
       {480, 150, 3360, 1950},
       {4, 64, 2878, 1796},
       {1710, -66, 2130, 2},
       {1710, -2, 2130, 66}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi on " << testing::PrintToString(c.workArea));
    const RECT window = GameWindowStartRect(c.workArea, c.dpi);
    EXPECT_EQ(window, c.window);
    EXPECT_EQ(BrowserRect({0, 0, RectWidth(window), RectHeight(window)}, c.dpi), c.browser);
    EXPECT_EQ(BarRect(c.workArea, kBarHiddenOffset, c.dpi), c.hiddenBar);
    EXPECT_EQ(BarRect(c.workArea, kBarRevealedOffset, c.dpi), c.revealedBar);
    // The bar starts where it will hide and reveal itself.
    EXPECT_EQ(BarStartPosition({c.workArea.right, c.workArea.bottom + 40}, c.dpi).x,
              c.hiddenBar.left);
  }
}

}  // namespace
