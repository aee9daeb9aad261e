#include "ui/game_geometry.h"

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

Span StartSpan(int workAreaBegin, int workAreaEnd, int length) noexcept {
  if (workAreaEnd - workAreaBegin < length) return {workAreaBegin, workAreaEnd - workAreaBegin};
  return {(workAreaEnd - length) / 2, length};
}

}  // namespace

RECT GameWindowStartRect(const RECT& workArea) noexcept {
  const Span x = StartSpan(workArea.left, workArea.right, kGameWindowWidth);
  const Span y = StartSpan(workArea.top, workArea.bottom, kGameWindowHeight);
  return {x.begin, y.begin, x.begin + x.length, y.begin + y.length};
}

RECT CaptionBarRect(const RECT& client, int captionHeight) noexcept {
  return {0, 0, RectWidth(client), captionHeight};
}

RECT BrowserRect(const RECT& client) noexcept {
  return {kBrowserLeftMargin, kBrowserTop, RectWidth(client) - kBrowserRightMargin,
          RectHeight(client) - kBrowserBottomMargin};
}

RECT FullScreenRect(SIZE screen) noexcept { return {0, 0, screen.cx, screen.cy}; }

void KeepOnScreen(WINDOWPOS& pos, const RECT& screen) noexcept {
  if ((pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE)) return;
  pos.x = screen.left;
  pos.y = screen.top;
  pos.cx = RectWidth(screen);
  pos.cy = RectHeight(screen);
  pos.flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
}

RECT FullScreenPlacementRect(const RECT& workArea, SIZE screen) noexcept {
  return {-workArea.left, -workArea.top, screen.cx - workArea.left, screen.cy - workArea.top};
}

POINT BarStartPosition(SIZE screen) noexcept { return {screen.cx / 2 - kBarWidth / 2, 0}; }

RECT BarRect(const RECT& workArea, int dy) noexcept {
  RECT bar{0, 0, kBarWidth, kBarHeight};
  if (bar.right > workArea.right) {
    bar.left += workArea.right - bar.right;
    bar.right = workArea.right;
  }
  const int dx = (workArea.right - bar.right + bar.left) / 2;
  return {bar.left + dx, bar.top + dy, bar.right + dx, bar.bottom + dy};
}
