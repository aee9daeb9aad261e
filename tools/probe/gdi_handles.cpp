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
  if (!m_dc) return;
  m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
  if (m_bitmap) m_previous = SelectObject(m_dc, m_bitmap);
}

DibCanvas::~DibCanvas() {
  if (m_previous) SelectObject(m_dc, m_previous);
  if (m_bitmap) DeleteObject(m_bitmap);
  if (m_dc) DeleteDC(m_dc);
}

}  // namespace probe
