// The page's CSS pixels against the child window's pixels. The page is drawn
// at the window's DPI, as a browser on that monitor draws it: one CSS pixel
// is DPI / 96 window pixels (1.5 at 150 %), the page's devicePixelRatio, and
// its frames come at the window's own pixels. Pure.
#ifndef VELMORA_ENGINE_VIEW_PAGE_SCALE_H_
#define VELMORA_ENGINE_VIEW_PAGE_SCALE_H_

#include <windows.h>

namespace engine {

// A point in the page's CSS pixels; a window pixel may fall between two.
struct PagePoint {
  double x = 0;
  double y = 0;
};

// Where a point of the window (client pixels) is on the page.
PagePoint ToPage(POINT window_point, UINT dpi);
// A rectangle or a point the page reports (CSS pixels) in the window's client
// pixels.
RECT ToWindow(const RECT& page_rect, UINT dpi);
POINT ToWindow(POINT page_point, UINT dpi);
// The CSS length that covers `window_length` pixels (a viewport, a screen):
// rounded up, so that the page reaches the last pixel, as a browser on that
// monitor measures its screen.
int PageLength(int window_length, UINT dpi);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PAGE_SCALE_H_
