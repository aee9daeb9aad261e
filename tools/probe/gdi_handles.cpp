/*
 * Builds a memory DC and selects into it a bitmap whose pixels stay readable through a pointer.
 */
#include "gdi_handles.h"

namespace probe {

DibCanvas::DibCanvas(HDC compatible, int width, int height) noexcept
    : m_dc(CreateCompatibleDC(compatible)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Without a DC, m_bitmap and m_bits stay empty, so ok() returns false.
  if (!m_dc) return;
  m_bitmap.reset(CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
  if (m_bitmap) m_previous = SelectObject(m_dc.get(), m_bitmap.get());
}

DibCanvas::~DibCanvas() {
  // GDI does not delete a bitmap still selected into a DC.
  if (m_previous) SelectObject(m_dc.get(), m_previous);
}

}  // namespace probe
