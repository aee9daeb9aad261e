#include "render.h"

#include <algorithm>

#include "base/scoped_handle.h"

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
  ~SelectedBitmapDC() { ::SelectObject(m_hDC.get(), m_old); }
  SelectedBitmapDC(const SelectedBitmapDC&) = delete;
  SelectedBitmapDC& operator=(const SelectedBitmapDC&) = delete;
  HDC get() const { return m_hDC.get(); }

 private:
  velmora::UniqueMemoryDc m_hDC;
  HGDIOBJ m_old;
};

bool IsEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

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
  const int horizontal = std::min(size, height / 2 + height % 2);
  const int vertical = std::min(size, width / 2 + width % 2);
  FillColor(hDC, {rc.left, rc.top, rc.right, rc.top + horizontal}, argb);
  FillColor(hDC, {rc.left, rc.bottom - horizontal, rc.right, rc.bottom}, argb);
  FillColor(hDC, {rc.left, rc.top + horizontal, rc.left + vertical, rc.bottom - horizontal}, argb);
  FillColor(hDC, {rc.right - vertical, rc.top + horizontal, rc.right, rc.bottom - horizontal},
            argb);
}

void DrawImage(HDC hDC, const RECT& rc, const SkinImage& image) {
  if (!image.bitmap || IsEmpty(rc)) return;
  SelectedBitmapDC source(hDC, image.bitmap.get());
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA};
  ::AlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, source.get(), 0, 0,
               image.size.cx, image.size.cy, blend);
}

void DrawTextIn(HDC hDC, const RECT& rc, const CDuiString& text, DWORD argb, HFONT hFont,
                UINT style) {
  if (text.IsEmpty() || IsEmpty(rc)) return;
  const HGDIOBJ oldFont = ::SelectObject(hDC, hFont);
  const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(hDC, ToColorRef(argb));
  RECT rcText = rc;
  ::DrawTextW(hDC, text.GetData(), text.GetLength(), &rcText, style | DT_NOPREFIX);
  ::SetTextColor(hDC, oldColor);
  ::SetBkMode(hDC, oldMode);
  ::SelectObject(hDC, oldFont);
}

}  // namespace DuiLib::render
