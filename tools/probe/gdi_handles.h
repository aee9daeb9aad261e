// Owners for the few GDI handles the probe uses; each frees its handle once.
#pragma once

#include <windows.h>

#include <utility>

#include "base/scoped_handle.h"

namespace probe {

// A DC from GetDC, released against the window it came from.
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) noexcept : m_hwnd(hwnd), m_hdc(GetDC(hwnd)) {}
  ~WindowDc() {
    if (m_hdc) ReleaseDC(m_hwnd, m_hdc);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return m_hdc; }

 private:
  HWND m_hwnd;
  HDC m_hdc;
};

// A memory DC with one 32-bit top-down DIB selected into it; Bits() reads it.
class DibCanvas {
 public:
  DibCanvas(HDC compatible, int width, int height) noexcept;
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  bool ok() const noexcept { return m_bitmap && m_bits; }
  HDC dc() const noexcept { return m_dc.get(); }
  const unsigned* Bits() const noexcept { return static_cast<const unsigned*>(m_bits); }

 private:
  // Declared in this order, so that the bitmap goes before its DC, once deselected.
  velmora::UniqueMemoryDc m_dc;
  velmora::GdiObject<HBITMAP> m_bitmap;
  HGDIOBJ m_previous = nullptr;
  void* m_bits = nullptr;
};

}  // namespace probe
