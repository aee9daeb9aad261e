/*
 * Turns the rectangles Windows reports into places for the game window, its browser, the caption
 * bar and the full-screen bar. Fixed lengths go through ScaleToDpi first, while measured
 * rectangles are already pixels and enter as they are. No state is kept between calls.
 */
#include "ui/game_geometry.h"

#include "base/dpi.h"

using velmora::ScaleToDpi;

namespace {

constexpr int kBrowserTop = 32;
constexpr int kBrowserLeftMargin = 2;
constexpr int kBrowserRightMargin = 1;
constexpr int kBrowserBottomMargin = 2;

// One direction of the game window's first rectangle.
struct Span {
  int begin;
  int length;
};

// A work area of 100 to 1500 is too short for 1440 and gives {100, 1400}; one of 0 to 1920 gives
// {240, 1440}.
Span StartSpan(int workAreaBegin, int workAreaEnd, int length) noexcept {
  if (workAreaEnd - workAreaBegin < length) return {workAreaBegin, workAreaEnd - workAreaBegin};
  return {(workAreaEnd - length) / 2, length};
}

}  // namespace

RECT GameWindowStartRect(const RECT& workArea, UINT dpi) noexcept {
  const Span x = StartSpan(workArea.left, workArea.right, ScaleToDpi(kGameWindowWidth, dpi));
  const Span y = StartSpan(workArea.top, workArea.bottom, ScaleToDpi(kGameWindowHeight, dpi));
  return {x.begin, y.begin, x.begin + x.length, y.begin + y.length};
}

RECT CaptionBarRect(const RECT& client, int captionHeight) noexcept {
  return {0, 0, RectWidth(client), captionHeight};
}

RECT BrowserRect(const RECT& client, UINT dpi) noexcept {
  return {ScaleToDpi(kBrowserLeftMargin, dpi), ScaleToDpi(kBrowserTop, dpi),
          RectWidth(client) - ScaleToDpi(kBrowserRightMargin, dpi),
          RectHeight(client) - ScaleToDpi(kBrowserBottomMargin, dpi)};
}

RECT FullScreenRect(SIZE screen) noexcept { return {0, 0, screen.cx, screen.cy}; }

void KeepOnScreen(WINDOWPOS& pos, const RECT& screen) noexcept {
  if ((pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE)) return;
  pos.x = screen.left;
  pos.y = screen.top;
  pos.cx = RectWidth(screen);
  pos.cy = RectHeight(screen);
  // Windows ignores the position or size while its flag is set, so a pure move must also lose
  // SWP_NOSIZE for the new size to count.
  pos.flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
}

RECT FullScreenPlacementRect(const RECT& workArea, SIZE screen) noexcept {
  // With a work area starting at (0, 40) on a 1080 pixel high screen, top is -40 and bottom 1040,
  // which Windows shifts back to 0 and 1080.
  return {-workArea.left, -workArea.top, screen.cx - workArea.left, screen.cy - workArea.top};
}

POINT BarStartPosition(SIZE screen, UINT dpi) noexcept {
  // As BarRect centres it, so that the first hide does not shift a bar of an odd width.
  return {(screen.cx - ScaleToDpi(kBarWidth, dpi)) / 2, 0};
}

RECT BarRect(const RECT& workArea, int dy, UINT dpi) noexcept {
  const int height = ScaleToDpi(kBarHeight, dpi);
  RECT bar{0, 0, ScaleToDpi(kBarWidth, dpi), height};
  // Scales the bottom edge, not the offset: at 192 DPI a dy of -33 becomes 2 - 68 = -66, leaving
  // two rows visible.
  dy = ScaleToDpi(dy + kBarHeight, dpi) - height;
  if (bar.right > workArea.right) {
    bar.left += workArea.right - bar.right;
    bar.right = workArea.right;
  }
  const int dx = (workArea.right - bar.right + bar.left) / 2;
  return {bar.left + dx, bar.top + dy, bar.right + dx, bar.bottom + dy};
}
