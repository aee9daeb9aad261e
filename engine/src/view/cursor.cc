/*
 * Turns a page's CSS cursor into a Windows one. ParseCssCursor splits the computed value into
 * image address, hot spot and fallback keyword, and SystemCursorFor maps a keyword to a system
 * cursor. For an image, ParseCursorPixels checks the decoded pixels and CreateImageCursor builds a
 * cursor from them. ParseCursorPixels leaves the hot spot at 0,0, so a caller that has one, from
 * the CSS value or CurFileHotSpot, must set it before the cursor is made.
 */
#include "view/cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "devtools/base64.h"

namespace engine {

namespace {

struct CursorName {
  const char* css;
  LPCWSTR system;
};

// Matched by exact name. "none" needs its own row with a null cursor, or it would get the arrow;
// "auto" and "default" have no row and get the arrow that way.
const CursorName kCursors[] = {
    {"pointer", IDC_HAND},
    {"text", IDC_IBEAM},
    {"vertical-text", IDC_IBEAM},
    {"wait", IDC_WAIT},
    {"progress", IDC_APPSTARTING},
    {"crosshair", IDC_CROSS},
    {"cell", IDC_CROSS},
    {"help", IDC_HELP},
    {"move", IDC_SIZEALL},
    {"all-scroll", IDC_SIZEALL},
    {"grab", IDC_SIZEALL},
    {"grabbing", IDC_SIZEALL},
    {"not-allowed", IDC_NO},
    {"no-drop", IDC_NO},
    {"e-resize", IDC_SIZEWE},
    {"w-resize", IDC_SIZEWE},
    {"ew-resize", IDC_SIZEWE},
    {"col-resize", IDC_SIZEWE},
    {"n-resize", IDC_SIZENS},
    {"s-resize", IDC_SIZENS},
    {"ns-resize", IDC_SIZENS},
    {"row-resize", IDC_SIZENS},
    {"ne-resize", IDC_SIZENESW},
    {"sw-resize", IDC_SIZENESW},
    {"nesw-resize", IDC_SIZENESW},
    {"nw-resize", IDC_SIZENWSE},
    {"se-resize", IDC_SIZENWSE},
    {"nwse-resize", IDC_SIZENWSE},
    {"none", nullptr},
};

std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

// `url(...)` at `at`: its address, and where the text after it starts.
std::string UrlAt(const std::string& text, size_t& at) {
  // `at` comes in on the "u" of "url(". An unquoted address ends at the closing bracket, a quoted
  // one at the same quote mark, so a quoted address may hold brackets.
  at += 4;  // url(
  const char quote = at < text.size() && (text[at] == '"' || text[at] == '\'') ? text[at++] : ')';
  std::string url;
  for (; at < text.size() && text[at] != quote; ++at) {
    // The backslash is dropped and the next character taken as it is, so an escaped quote doesn't
    // end the address.
    if (text[at] == '\\' && at + 1 < text.size()) ++at;
    url += text[at];
  }
  at = text.find(')', at);
  at = at == std::string::npos ? text.size() : at + 1;
  return url;
}

// Little-endian: bytes 05 01 give 0x0105. The caller must know that at + 1 is within the vector.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

CssCursor ParseCssCursor(const std::string& computed) {
  CssCursor cursor;
  size_t at = computed.find("url(");
  if (at == std::string::npos) {
    cursor.keyword = Trimmed(computed);
    return cursor;
  }
  cursor.image_url = UrlAt(computed, at);
  // "url(...) 3 5": the hot spot, in the image's pixels.
  const size_t comma = computed.find(',', at);
  // `at` is past the address by now, so a comma inside a data address isn't taken for the
  // separator. For `url("a.png") 3 5, pointer` this is " 3 5", and the keyword below becomes
  // "pointer".
  const std::string hot = computed.substr(at, comma == std::string::npos ? comma : comma - at);
  double x = 0, y = 0;
  if (std::sscanf(hot.c_str(), "%lf %lf", &x, &y) == 2)
    cursor.hot_spot = POINT{std::lround(x), std::lround(y)};
  const size_t last = computed.rfind(',');
  cursor.keyword =
      last == std::string::npos || last < at ? "auto" : Trimmed(computed.substr(last + 1));
  if (cursor.keyword.find("url(") != std::string::npos) cursor.keyword = "auto";
  return cursor;
}

std::optional<POINT> CurFileHotSpot(const std::vector<uint8_t>& bytes) {
  // ICONDIR (reserved 0, type 2 for a cursor, count), then the first entry, whose
  // planes and bit-count fields hold the hot spot in a cursor.
  if (bytes.size() < 6 + 16 || Word(bytes, 0) != 0 || Word(bytes, 2) != 2 || Word(bytes, 4) == 0)
    return std::nullopt;
  // The entry starts at byte 6, so x comes from byte 10 and y from byte 12.
  return POINT{Word(bytes, 6 + 4), Word(bytes, 6 + 6)};
}

std::optional<CursorImage> ParseCursorPixels(const devtools::Json& decoded) {
  if (!decoded.is_object()) return std::nullopt;
  CursorImage image;
  image.width = decoded.value("width", 0);
  image.height = decoded.value("height", 0);
  if (image.width < 1 || image.height < 1 || image.width > kMaxCursorSize ||
      image.height > kMaxCursorSize)
    return std::nullopt;
  const auto pixels = decoded.find("pixels");
  if (pixels == decoded.end() || !pixels->is_string()) return std::nullopt;
  std::optional<std::vector<uint8_t>> rgba = Base64Decode(pixels->get<std::string>());
  // A 32 by 32 image must decode to exactly 4096 bytes. CreateImageCursor relies on this: it
  // copies as many bytes as `rgba` holds into a bitmap sized by width and height.
  if (!rgba || rgba->size() != static_cast<size_t>(image.width) * image.height * 4)
    return std::nullopt;
  image.rgba = std::move(*rgba);
  return image;
}

velmora::UniqueIcon CreateImageCursor(const CursorImage& image) {
  BITMAPV5HEADER header = {};
  header.bV5Size = sizeof(header);
  header.bV5Width = image.width;
  header.bV5Height = -image.height;  // top-down
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  velmora::GdiObject<HBITMAP> colour(CreateDIBSection(
      screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
  ReleaseDC(nullptr, screen);
  // With an alpha channel the mask is unused, but a cursor must have one.
  velmora::GdiObject<HBITMAP> mask(CreateBitmap(image.width, image.height, 1, 1, nullptr));
  if (!colour || !mask || !bits) return {};
  auto* out = static_cast<uint8_t*>(bits);
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    // The masks above put blue in the lowest byte, so red and blue change places: 10 20 30 FF is
    // stored as 30 20 10 FF.
    out[i] = image.rgba[i + 2];
    out[i + 1] = image.rgba[i + 1];
    out[i + 2] = image.rgba[i];
    out[i + 3] = image.rgba[i + 3];
  }
  ICONINFO info = {};
  info.fIcon = FALSE;
  // In an image 32 pixels wide, a hot spot at 40 moves to 31, the last column.
  info.xHotspot = static_cast<DWORD>(std::clamp<LONG>(image.hot_spot.x, 0, image.width - 1));
  info.yHotspot = static_cast<DWORD>(std::clamp<LONG>(image.hot_spot.y, 0, image.height - 1));
  info.hbmMask = mask.get();
  info.hbmColor = colour.get();
  // Windows copies both bitmaps, so ours can be freed on return.
  return velmora::UniqueIcon(CreateIconIndirect(&info));
}

LPCWSTR SystemCursorFor(const std::string& css_cursor) {
  for (const auto& cursor : kCursors) {
    if (css_cursor == cursor.css) return cursor.system;
  }
  return IDC_ARROW;
}

}  // namespace engine
