/*
 * Works out window geometry from plain rectangles: which frame part a point hits, where a centred
 * window goes, and where a maximized one sits. It calls no window functions, so the caller gathers
 * the metrics.
 */
#include "window_geometry.h"

#include <algorithm>

namespace DuiLib {

LRESULT FrameHitTest(const RECT& client, POINT pt, const FrameMetrics& frame, bool maximized,
                     bool overMouseControl) {
  // A maximized window has no sizing edges, so its top rows act as caption.
  if (!maximized) {
    const bool left = pt.x < client.left + frame.sizebox.left;
    // Right and bottom are exclusive: with right 800 and a border of 8, the edge starts at 792.
    const bool right = pt.x >= client.right - frame.sizebox.right;
    const bool top = pt.y < client.top + frame.sizebox.top;
    const bool bottom = pt.y >= client.bottom - frame.sizebox.bottom;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }
  const bool inCaption = pt.y >= client.top && pt.y < client.top + frame.captionHeight &&
                         pt.x >= client.left && pt.x < client.right;
  return inCaption && !overMouseControl ? HTCAPTION : HTCLIENT;
}

POINT CenteredTopLeft(SIZE window, const RECT& reference, const RECT& workArea) {
  // A window 200 wide over a reference from 100 to 500 lands at 200.
  int x = reference.left + (reference.right - reference.left - window.cx) / 2;
  int y = reference.top + (reference.bottom - reference.top - window.cy) / 2;
  // Right and bottom first, so a window larger than the work area keeps its
  // top-left corner (and its caption) on screen.
  x = std::max<int>(std::min<int>(x, workArea.right - window.cx), workArea.left);
  y = std::max<int>(std::min<int>(y, workArea.bottom - window.cy), workArea.top);
  return {x, y};
}

void MaximizedPlacement(const RECT& monitor, const RECT& workArea, POINT& position, POINT& size) {
  // The position is relative to the monitor: work area left 1980 on a monitor starting at 1920
  // gives 60.
  position = {workArea.left - monitor.left, workArea.top - monitor.top};
  size = {workArea.right - workArea.left, workArea.bottom - workArea.top};
}

}  // namespace DuiLib
