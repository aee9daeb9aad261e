// What the child window paints: frames in the order they arrived, and the
// notice with its Restart button.
#include <gtest/gtest.h>
#include <algorithm>
#include <windows.h>

#include "view/browser_notice.h"
#include "view/loading_indicator.h"
#include "view/view_surface.h"
#include "window_test_support.h"

namespace engine {
namespace {

Bitmap Solid(uint32_t bgra) { return {4, 4, std::vector<uint32_t>(16, bgra)}; }

void Show(ViewSurface& surface, const Bitmap& frame, FrameStamp stamp) {
  surface.DecodeFrame(stamp, [&](Bitmap& into) {
    into = frame;
    return true;
  });
}

// Paints `surface` into a memory bitmap and reads back one pixel.
COLORREF PaintedPixel(ViewSurface& surface, int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 100);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT client = {0, 0, 200, 100};
  surface.Paint(dc, client);
  const COLORREF pixel = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixel;
}

constexpr uint32_t kRed = 0x00ff0000;
constexpr uint32_t kBlue = 0x000000ff;

TEST(ViewSurfaceTest, AFrameIsShownAtItsOwnSizeWhereTheBrowsersScaleIsTheWindows) {
  const struct {
    UINT frame_dpi, window_dpi;
    SIZE shown;
  } cases[] = {
      {96, 96, {1437, 866}}, {144, 144, {1437, 866}}, {192, 192, {1437, 866}},
      {144, 96, {958, 577}}, {96, 144, {2156, 1299}}, {144, 192, {1916, 1155}},
  };
  for (const auto& c : cases) {
    const SIZE shown = engine::ShownFrameSize({1437, 866}, c.frame_dpi, c.window_dpi);
    EXPECT_EQ(shown.cx, c.shown.cx) << c.frame_dpi << " in " << c.window_dpi;
    EXPECT_EQ(shown.cy, c.shown.cy) << c.frame_dpi << " in " << c.window_dpi;
  }
}

TEST(ViewSurfaceTest, AFrameThatArrivedBeforeTheOneHeldIsNeverPainted) {
  ViewSurface surface;
  const FrameStamp first = surface.StampArrival();
  const FrameStamp second = surface.StampArrival();
  EXPECT_LT(first.sequence, second.sequence);

  // The decode of the newer frame finishes first.
  Show(surface, Solid(kBlue), second);
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(0, 0, 255));
  Show(surface, Solid(kRed), first);
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(0, 0, 255));
  // A repeat of the frame held is not new either.
  Show(surface, Solid(kRed), second);
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(0, 0, 255));

  uint32_t decoded_over = 0;
  surface.DecodeFrame(surface.StampArrival(), [&](Bitmap& into) {
    decoded_over = into.pixels[0];
    into = Solid(kRed);
    return true;
  });
  EXPECT_EQ(decoded_over, kBlue) << "decoded straight into the pixels shown";
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(PaintedPixel(surface, 10, 10), RGB(255, 255, 255)) << "white beyond the frame";

  // A decode that fails part way leaves no half frame on screen.
  surface.DecodeFrame(surface.StampArrival(), [](Bitmap&) { return false; });
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(255, 255, 255));
}

TEST(ViewSurfaceTest, ADroppedFrameLeavesWhiteAndKeepsTheOrder) {
  ViewSurface surface;
  const FrameStamp old_page = surface.StampArrival();
  Show(surface, Solid(kRed), surface.StampArrival());
  surface.DropFrame();
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(255, 255, 255));
  Show(surface, Solid(kRed), old_page);  // a late decode of the page that is gone
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(255, 255, 255));
  Show(surface, Solid(kBlue), surface.StampArrival());
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(0, 0, 255));
}

TEST(ViewSurfaceTest, StatsCountEachFramePaintedOnceWithItsDelay) {
  ViewSurface surface;
  Show(surface, Solid(kRed), surface.StampArrival());
  static_cast<void>(surface.StampArrival());  // arrived, replaced before its decode
  Show(surface, Solid(kBlue), surface.StampArrival());
  PaintedPixel(surface, 0, 0);
  PaintedPixel(surface, 0, 0);  // the same frame again: no new paint

  ViewStats stats = surface.TakeStats();
  EXPECT_EQ(stats.frames_received, 3u);
  EXPECT_EQ(stats.frames_painted, 1u);
  ASSERT_EQ(stats.paint_delays_ms.size(), 1u);
  EXPECT_GE(stats.paint_delays_ms[0], 0.0);
  EXPECT_TRUE(surface.TakeStats().paint_delays_ms.empty()) << "taken once";
}

TEST(ViewSurfaceTest, OnlyANoticeThatSaysSoOffersARestart) {
  const struct {
    std::wstring notice;
    bool offers_restart;
    bool expected;
  } cases[] = {
      {L"The web browser has stopped.", true, true},
      {L"No web browser was found on this computer.", false, false},
      {L"", true, false},  // no notice, nothing to click
  };
  for (const auto& c : cases) {
    ViewSurface surface;
    surface.SetNotice(c.notice, c.offers_restart);
    // Anywhere on the notice is its one button.
    EXPECT_EQ(surface.NoticeButtonAt({3, 3}), c.expected ? std::optional<size_t>(0) : std::nullopt);
    EXPECT_EQ(surface.TakeStats().notice_shown, !c.notice.empty());
  }
  ViewSurface surface;
  surface.SetNotice(L"stopped", true);
  surface.ClearNotice();
  EXPECT_FALSE(surface.NoticeButtonAt({3, 3}));
}

TEST(ViewSurfaceTest, ANoticeWithAChoiceTakesClicksOnItsButtonsAlone) {
  ViewSurface surface;
  surface.SetNoticeWithChoice(L"This page is not responding.", {L"Wait", L"Reload"});
  PaintedPixel(surface, 1, 1);  // lays the buttons out below the text, 200 x 100
  // Down each button's middle.
  const auto pressed_down = [&](int x) {
    std::vector<size_t> pressed;
    for (int y = 0; y < 100; ++y) {
      if (const auto button = surface.NoticeButtonAt({x, y})) pressed.push_back(*button);
    }
    return pressed;
  };
  const std::vector<RECT> row = NoticeButtonRects({0, 0, 200, 100}, 0, 2, 96);
  for (size_t i = 0; i < row.size(); ++i) {
    const std::vector<size_t> pressed = pressed_down((row[i].left + row[i].right) / 2);
    EXPECT_EQ(pressed.size(), 30u) << "the button's height";
    EXPECT_TRUE(std::all_of(pressed.begin(), pressed.end(), [i](size_t b) { return b == i; }));
  }
  EXPECT_FALSE(surface.NoticeButtonAt({100, 1})) << "the notice's text";
  const ViewStats stats = surface.TakeStats();
  EXPECT_EQ(stats.notice_buttons, (std::vector<std::wstring>{L"Wait", L"Reload"}));
  EXPECT_EQ(stats.notice, L"This page is not responding.");
}

TEST(ViewSurfaceTest, TheNoticeCoversAFrameAndClearingItShowsTheFrameAgain) {
  ViewSurface surface;
  Show(surface, Solid(kRed), surface.StampArrival());
  surface.SetNotice(StoppedBrowserNotice(L"The web browser has stopped."), true);
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(255, 255, 255));
  surface.ClearNotice();
  EXPECT_EQ(PaintedPixel(surface, 1, 1), RGB(255, 0, 0));
}

bool IsSweep(COLORREF pixel) { return pixel == kSweepTrackColour || pixel == kSweepSegmentColour; }

TEST(ViewSurfaceTest, TheSweepShowsWhileThereIsNoFrameAndOverAFrameWhosePageLoads) {
  ViewSurface surface;
  const RECT client = {0, 0, 200, 100};
  // (100, 50): on the middle track; (100, 1): on the top one.
  EXPECT_TRUE(IsSweep(PaintedPixel(surface, 100, 50)));
  EXPECT_TRUE(surface.AnimatedRect(client));

  Show(surface, Solid(kRed), surface.StampArrival());
  EXPECT_EQ(PaintedPixel(surface, 100, 50), RGB(255, 255, 255));
  EXPECT_FALSE(surface.AnimatedRect(client));

  surface.SetLoading(true);
  EXPECT_TRUE(IsSweep(PaintedPixel(surface, 100, 1)));
  EXPECT_EQ(surface.AnimatedRect(client).value_or(RECT{}), LoadingTrackRect(client, 96));
  surface.SetLoading(false);
  EXPECT_EQ(PaintedPixel(surface, 100, 1), RGB(255, 255, 255));

  surface.SetNotice(L"No web browser was found on this computer.", false);
  EXPECT_FALSE(surface.AnimatedRect(client)) << "a notice stands still";
  surface.ClearNotice();
  surface.DropFrame();  // a restart, or the window shown again
  EXPECT_TRUE(IsSweep(PaintedPixel(surface, 100, 50)));
}

TEST(ViewSurfaceTest, AFrameThatArrivedBeforeItWasDroppedIsNeverPainted) {
  ViewSurface surface;
  const FrameStamp in_flight = surface.StampArrival();
  surface.DropFrame();
  Show(surface, Solid(kRed), in_flight);  // its decode ends after the drop
  EXPECT_TRUE(IsSweep(PaintedPixel(surface, 100, 50)));
  EXPECT_NE(PaintedPixel(surface, 1, 1), RGB(255, 0, 0));
}

TEST(LoadingIndicatorTest, TheSegmentCrossesTheTrackOncePerPeriod) {
  const RECT track = {0, 0, 90, 3};
  const struct {
    uint64_t elapsed_ms;
    RECT expected;
  } cases[] = {
      {0, {0, 0, 0, 3}},       // still left of the track
      {300, {0, 0, 30, 3}},    // just wholly on the track
      {600, {30, 0, 60, 3}},   // half way
      {1199, {89, 0, 90, 3}},  // leaving at the right
      {1800, {30, 0, 60, 3}},  // the next round
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed_ms);
    EXPECT_EQ(SweepSegmentRect(track, c.elapsed_ms), c.expected);
  }
  EXPECT_EQ(WaitingTrackRect({0, 0, 200, 100}, 96), (RECT{20, 48, 180, 52}));
  EXPECT_EQ(WaitingTrackRect({0, 0, 40, 10}, 96), (RECT{16, 3, 24, 7})) << "a narrow window";
  EXPECT_EQ(LoadingTrackRect({0, 0, 200, 2}, 96), (RECT{0, 0, 200, 2})) << "a flat window";
  // At 150 %: 240 x 6, and 5 high along the top (4.5 rounded up).
  EXPECT_EQ(WaitingTrackRect({0, 0, 300, 150}, 144), (RECT{30, 72, 270, 78}));
  EXPECT_EQ(LoadingTrackRect({0, 0, 300, 150}, 144), (RECT{0, 0, 300, 5}));
}

TEST(NoticeButtonRectsTest, SitInARowCentredBelowTheTextAndStayInTheWindow) {
  const struct {
    RECT client;
    int text_bottom;
    std::vector<RECT> expected;
  } cases[] = {
      {{0, 0, 400, 300}, 100, {{140, 116, 260, 146}}},
      {{0, 0, 400, 300}, 290, {{140, 270, 260, 300}}},  // long text: kept inside, at the bottom
      {{0, 0, 80, 20}, 10, {{0, 0, 80, 30}}},           // tiny window: as wide as it, at its top
      {{0, 0, 400, 300}, 100, {{72, 116, 192, 146}, {208, 116, 328, 146}}},
      {{0, 0, 116, 300}, 100, {{0, 116, 50, 146}, {66, 116, 116, 146}}},  // narrow: narrower
  };
  for (const auto& c : cases) {
    const std::vector<RECT> rects =
        NoticeButtonRects(c.client, c.text_bottom, c.expected.size(), 96);
    ASSERT_EQ(rects.size(), c.expected.size());
    for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i], c.expected[i]) << i;
  }
  // At 200 % the buttons are twice the size, twice as far apart and below the text.
  EXPECT_EQ(NoticeButtonRects({0, 0, 800, 600}, 200, 1, 192),
            (std::vector<RECT>{{280, 232, 520, 292}}));
  EXPECT_EQ(NoticeButtonRects({0, 0, 800, 600}, 200, 2, 192),
            (std::vector<RECT>{{144, 232, 384, 292}, {416, 232, 656, 292}}));
}

}  // namespace
}  // namespace engine
