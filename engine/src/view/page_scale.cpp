/*
 * Converts points, rectangles and lengths between window pixels and page units by the DPI's scale.
 */
#include "view/page_scale.h"

#include <cmath>

#include "base/dpi.h"

namespace engine {

PagePoint ToPage(POINT window_point, UINT dpi) {
  const double scale = velmora::ScaleFactor(dpi);
  return {window_point.x / scale, window_point.y / scale};
}

RECT ToWindow(const RECT& page_rect, UINT dpi) { return velmora::ScaleToDpi(page_rect, dpi); }

POINT ToWindow(POINT page_point, UINT dpi) { return velmora::ScaleToDpi(page_point, dpi); }

int PageLength(int window_length, UINT dpi) {
  // At scale 1.25, 101 gives 81; the 1e-9 stops rounding noise adding one.
  return static_cast<int>(std::ceil(window_length / velmora::ScaleFactor(dpi) - 1e-9));
}

}  // namespace engine
