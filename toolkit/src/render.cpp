/*
 * Paints colour fills, borders, images and text onto a device context the caller supplies. Borders
 * are built from four fills, and both translucent fills and images go through AlphaBlend from a
 * temporary memory DC. An image drawn at a size other than its own is resampled once and the copy
 * is kept on the image, so repeated paints at that size reuse it. Text drawing puts back the font,
 * background mode and colour it changed.
 */
#include "render.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/scoped_handle.h"
#include "image_loader.h"
#include "image_resample.h"

namespace DuiLib::render {
namespace {

BYTE Alpha(DWORD argb) { return static_cast<BYTE>(argb >> 24); }
COLORREF ToColorRef(DWORD argb) {
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// A memory DC with one bitmap selected, restored and freed on scope exit.
class SelectedBitmapDC {
 public:
  SelectedBitmapDC(HDC reference, HBITMAP bitmap)
      : m_hDC(::CreateCompatibleDC(reference)), m_old(::SelectObject(m_hDC.get(), bitmap)) {}
  // The old bitmap goes back before m_hDC is freed, because GDI will not delete a bitmap that is
  // still selected. The caller's bitmap has to outlive this object for the same reason.
  ~SelectedBitmapDC() { ::SelectObject(m_hDC.get(), m_old); }
  SelectedBitmapDC(const SelectedBitmapDC&) = delete;
  SelectedBitmapDC& operator=(const SelectedBitmapDC&) = delete;
  HDC get() const { return m_hDC.get(); }

 private:
  velmora::UniqueMemoryDc m_hDC;
  HGDIOBJ m_old;
};

bool IsEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// The image at `size`: itself, or its resampled copy; itself again when no copy can be made.
const SkinImage& AtSize(const SkinImage& image, SIZE size) {
  // One copy is cached per image, the one for the last other size. Asking for a third size
  // replaces it, which ends the life of a reference returned earlier for that copy.
  if (image.size.cx == size.cx && image.size.cy == size.cy) return image;
  if (image.resampled && image.resampled->size.cx == size.cx && image.resampled->size.cy == size.cy)
    return *image.resampled;
  DIBSECTION section = {};
  if (::GetObjectW(image.bitmap.get(), sizeof(section), &section) != sizeof(section) ||
      !section.dsBm.bmBits)
    return image;
  const std::vector<uint32_t> pixels =
      ResamplePixels(static_cast<const uint32_t*>(section.dsBm.bmBits), image.size, size);
  void* bits = nullptr;
  auto resampled = pixels.empty() ? nullptr : NewSkinImage(size, &bits);
  if (!resampled) return image;
  std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
  image.resampled = std::move(resampled);
  return *image.resampled;
}

}  // namespace

void FillColor(HDC hDC, const RECT& rc, DWORD argb) {
  const BYTE alpha = Alpha(argb);
  if (alpha == 0 || IsEmpty(rc)) return;
  if (alpha == 0xFF) {
    velmora::GdiObject<HBRUSH> brush(::CreateSolidBrush(ToColorRef(argb)));
    ::FillRect(hDC, &rc, brush.get());
    return;
  }
  // A translucent fill is one opaque pixel stretched and blended at constant alpha.
  velmora::GdiObject<HBITMAP> pixel(::CreateCompatibleBitmap(hDC, 1, 1));
  // Declared after pixel, so it is destroyed first and the bitmap is deselected before it is
  // deleted.
  SelectedBitmapDC source(hDC, pixel.get());
  ::SetPixelV(source.get(), 0, 0, ToColorRef(argb));
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
  ::AlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, source.get(), 0, 0, 1,
               1, blend);
}

void DrawBorder(HDC hDC, const RECT& rc, DWORD argb, int size) {
  if (size <= 0) return;
  const int width = rc.right - rc.left;
  const int height = rc.bottom - rc.top;
  // Each strip is capped at half the height, rounded up. With height 5 and size 4 the cap is 3, so
  // top and bottom cover all five rows; the side strips then run from row 3 to row 2, which
  // FillColor skips as empty.
  const int horizontal = std::min(size, height / 2 + height % 2);
  const int vertical = std::min(size, width / 2 + width % 2);
  FillColor(hDC, {rc.left, rc.top, rc.right, rc.top + horizontal}, argb);
  FillColor(hDC, {rc.left, rc.bottom - horizontal, rc.right, rc.bottom}, argb);
  // The sides start below the top strip and stop above the bottom one, so they do not blend a
  // translucent colour over the corners again.
  FillColor(hDC, {rc.left, rc.top + horizontal, rc.left + vertical, rc.bottom - horizontal}, argb);
  FillColor(hDC, {rc.right - vertical, rc.top + horizontal, rc.right, rc.bottom - horizontal},
            argb);
}

void DrawImage(HDC hDC, const RECT& rc, const SkinImage& image) {
  if (!image.bitmap || IsEmpty(rc)) return;
  const SkinImage& drawn = AtSize(image, {rc.right - rc.left, rc.bottom - rc.top});
  SelectedBitmapDC source(hDC, drawn.bitmap.get());
  // Constant alpha 0xFF adds no fading, leaving the pixels' own alpha in charge; AC_SRC_ALPHA
  // expects colours already multiplied by that alpha.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA};
  ::AlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, source.get(), 0, 0,
               drawn.size.cx, drawn.size.cy, blend);
}

void DrawTextIn(HDC hDC, const RECT& rc, const CDuiString& text, DWORD argb, HFONT hFont,
                UINT style) {
  if (text.IsEmpty() || IsEmpty(rc)) return;
  const HGDIOBJ oldFont = ::SelectObject(hDC, hFont);
  const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(hDC, ToColorRef(argb));
  // DrawTextW takes a writable rectangle, so it gets a copy of the caller's.
  RECT rcText = rc;
  ::DrawTextW(hDC, text.GetData(), text.GetLength(), &rcText, style | DT_NOPREFIX);
  ::SetTextColor(hDC, oldColor);
  ::SetBkMode(hDC, oldMode);
  ::SelectObject(hDC, oldFont);
}

}  // namespace DuiLib::render
