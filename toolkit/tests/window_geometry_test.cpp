// The frame of a skinned window: which point drags, which sizes, where a window centres.

#include "window_geometry.h"

#include <gtest/gtest.h>

#include "window_test_support.h"

namespace DuiLib {
namespace {

// One point of the frame with the window state it is tested in. The name becomes part of the
// test's name, so it must be unique and without spaces.
struct HitCase {
  const char* name;
  POINT pt;
  bool maximized;
  // The caller says whether a control that takes the mouse lies under the point; the hit test
  // itself gets no control tree.
  bool overMouseControl;
  LRESULT expected;
};

class FrameHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(FrameHit, Classifies) {
  const HitCase& c = GetParam();
  const RECT client = {0, 0, 400, 300};
  // Borders 4 deep on each side and a caption 32 high. Right and bottom are exclusive, so the
  // right border covers x 396 to 399 and the caption ends with row 31.
  const FrameMetrics frame = {{4, 4, 4, 4}, 32};
  EXPECT_EQ(FrameHitTest(client, c.pt, frame, c.maximized, c.overMouseControl), c.expected);
}

// The cases fix an order: borders first, then controls, then the caption. At {399, 10} the border
// wins although a control is there, while at {380, 16} the control turns caption into client.
// Maximising drops the borders but keeps the caption, so {0, 0} drags instead of sizing.
INSTANTIATE_TEST_SUITE_P(
    Points, FrameHit,
    ::testing::Values(HitCase{"top_left_corner", {0, 0}, false, false, HTTOPLEFT},
                      HitCase{"top_right_corner", {399, 3}, false, false, HTTOPRIGHT},
                      HitCase{"bottom_left_corner", {3, 299}, false, false, HTBOTTOMLEFT},
                      HitCase{"bottom_right_corner", {396, 296}, false, false, HTBOTTOMRIGHT},
                      HitCase{"top_edge", {200, 3}, false, false, HTTOP},
                      HitCase{"bottom_edge", {200, 296}, false, false, HTBOTTOM},
                      HitCase{"left_edge", {0, 150}, false, false, HTLEFT},
                      HitCase{"right_edge", {399, 150}, false, false, HTRIGHT},
                      HitCase{"just_inside_the_border", {4, 4}, false, false, HTCAPTION},
                      HitCase{"border_wins_over_a_button", {399, 10}, false, true, HTRIGHT},
                      HitCase{"caption", {200, 20}, false, false, HTCAPTION},
                      HitCase{"last_caption_row", {200, 31}, false, false, HTCAPTION},
                      HitCase{"below_caption", {200, 32}, false, false, HTCLIENT},
                      HitCase{"button_in_caption", {380, 16}, false, true, HTCLIENT},
                      HitCase{"maximized_has_no_borders", {200, 0}, true, false, HTCAPTION},
                      HitCase{"maximized_corner_is_caption", {0, 0}, true, false, HTCAPTION},
                      HitCase{
                          "maximized_bottom_edge_is_client", {200, 299}, true, false, HTCLIENT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameHit, NoSizeboxNoCaptionIsAllClient) {
  const RECT client = {0, 0, 100, 100};
  for (POINT pt : {POINT{0, 0}, POINT{99, 99}, POINT{50, 0}}) {
    // The empty braces are metrics of zero, so that even the corner points belong to the client
    // area.
    EXPECT_EQ(FrameHitTest(client, pt, {}, false, false), HTCLIENT);
  }
}

TEST(CenterWindow, CentresAndStaysInsideTheWorkArea) {
  struct Case {
    SIZE window;
    RECT reference;
    RECT work;
    POINT expected;
  };
  const RECT work = {0, 0, 1920, 1040};
  // The window is centred on the reference and then moved into the work area. In the third case
  // the centre gives {1660, 820}, and the far edges pull it back to {1920 - 400, 1040 - 300}. For
  // a window larger than the work area the near edges have to win over the far ones, or it would
  // start at {-80, -160}. The last case has a monitor left of the primary one, where negative
  // coordinates are normal.
  const Case cases[] = {
      {{400, 300}, work, work, {760, 370}},
      {{400, 300}, {0, 0, 200, 100}, work, {0, 0}},  // owner in the corner: pushed inside
      {{400, 300}, {1800, 900, 1920, 1040}, work, {1520, 740}},
      {{2000, 1200}, work, work, {0, 0}},  // larger than the screen: top-left stays visible
      {{400, 300}, {-1920, 0, 0, 1080}, {-1920, 0, 0, 1040}, {-1160, 390}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CenteredTopLeft(c.window, c.reference, c.work), c.expected);
  }
}

TEST(MaximizedPlacement, FillsTheWorkAreaRelativeToTheMonitor) {
  POINT position, size;
  // The first rectangle is the monitor, the second its work area with 40 rows taken at the top.
  // The position counts from the monitor's corner, as in MINMAXINFO, so x is 1920 - 1920 = 0 and
  // not 1920.
  MaximizedPlacement({1920, 0, 3840, 1080}, {1920, 40, 3840, 1080}, position, size);
  EXPECT_EQ(position, (POINT{0, 40}));
  EXPECT_EQ(size, (POINT{1920, 1040}));
}

}  // namespace
}  // namespace DuiLib
