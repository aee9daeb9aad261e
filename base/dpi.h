// Screen pixels against the 96-DPI units that skins, layouts and pages are written in. The
// program is per-monitor DPI aware (its manifest says so), so each window has the DPI of the
// monitor it is on, and every length the program fixes is scaled to it. Pure, apart from
// WindowDpi, MonitorDpi and PrimaryMonitorDpi, which ask the system and may be called on any
// thread.
#ifndef VELMORA_BASE_DPI_H_
#define VELMORA_BASE_DPI_H_

#include <windows.h>

// Windows 10 (1703 on) tells a child window that its top-level window's DPI has changed; the
// headers name the message only for builds that need that Windows, and this one starts on 7.
#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

namespace velmora {

// 100 %: the DPI at which one unit is one pixel.
inline constexpr UINT kBaseDpi = 96;

// A length in 96-DPI units as pixels at `dpi`, to the nearest pixel (halves away from zero, so
// that a length and its negation scale alike).
[[nodiscard]] constexpr int ScaleToDpi(int length, UINT dpi) noexcept {
  const long long scaled = static_cast<long long>(length) * dpi;
  const long long half = kBaseDpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kBaseDpi : (scaled - half) / kBaseDpi);
}
[[nodiscard]] constexpr SIZE ScaleToDpi(SIZE size, UINT dpi) noexcept {
  return {ScaleToDpi(size.cx, dpi), ScaleToDpi(size.cy, dpi)};
}
[[nodiscard]] constexpr POINT ScaleToDpi(POINT point, UINT dpi) noexcept {
  return {ScaleToDpi(point.x, dpi), ScaleToDpi(point.y, dpi)};
}
// Each side on its own: for thicknesses (paddings, insets) and for rectangles alike.
[[nodiscard]] constexpr RECT ScaleToDpi(const RECT& rect, UINT dpi) noexcept {
  return {ScaleToDpi(rect.left, dpi), ScaleToDpi(rect.top, dpi), ScaleToDpi(rect.right, dpi),
          ScaleToDpi(rect.bottom, dpi)};
}

// How many pixels one 96-DPI unit is at `dpi`: 1.5 at 144.
[[nodiscard]] constexpr double ScaleFactor(UINT dpi) noexcept {
  return static_cast<double>(dpi) / kBaseDpi;
}

// The DPI of the monitor a window is on, as Windows has told the window: per window on Windows
// 10 (1607 on), per monitor on Windows 8.1, the system's on older Windows. Never 0.
[[nodiscard]] UINT WindowDpi(HWND window) noexcept;
// The same for a monitor, before any window is on it.
[[nodiscard]] UINT MonitorDpi(HMONITOR monitor) noexcept;
// The primary monitor's, where the program's first windows open.
[[nodiscard]] UINT PrimaryMonitorDpi() noexcept;

}  // namespace velmora

#endif  // VELMORA_BASE_DPI_H_
