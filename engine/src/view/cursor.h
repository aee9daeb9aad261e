// The mouse cursor over the page: the page reports the CSS cursor under the
// mouse, and the child window shows the matching Windows cursor, or the
// page's own image with its hot spot. The image is decoded in the page's
// renderer (view/page_script.h); the window gets plain pixels.
#ifndef VELMORA_ENGINE_VIEW_CURSOR_H_
#define VELMORA_ENGINE_VIEW_CURSOR_H_

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/scoped_handle.h"
#include "devtools/protocol.h"

namespace engine {

// The system cursor (IDC_*) for a CSS cursor keyword; null for "none".
// Keywords Windows has no cursor for get the arrow.
LPCWSTR SystemCursorFor(const std::string& css_cursor);

// A computed `cursor` value: the first image it names, with the hot spot
// given beside it, and the keyword it falls back to.
struct CssCursor {
  std::string image_url;
  std::optional<POINT> hot_spot;
  std::string keyword;
};
CssCursor ParseCssCursor(const std::string& computed);

// The hot spot a .cur file gives its first image; null for any other image.
std::optional<POINT> CurFileHotSpot(const std::vector<uint8_t>& bytes);

// As browsers do, a larger image is not used as a cursor.
inline constexpr int kMaxCursorSize = 128;
struct CursorImage {
  int width = 0;
  int height = 0;
  POINT hot_spot = {0, 0};
  std::vector<uint8_t> rgba;  // rows top-down, four bytes a pixel
};
// The page world's decoded image ({width, height, pixels: base64 RGBA});
// null unless it is a whole image of at most kMaxCursorSize a side.
std::optional<CursorImage> ParseCursorPixels(const devtools::Json& decoded);

// Window thread: a cursor of the image, its hot spot kept inside it.
velmora::UniqueIcon CreateImageCursor(const CursorImage& image);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_CURSOR_H_
