/*
 * Finds the DPI of a window or monitor through a chain of fallbacks. A window is asked first, then
 * its monitor, then the screen's device context, and last comes the base value, so the result is
 * not 0.
 */
#include "base/dpi.h"

namespace velmora {

namespace {

// Resolved at run time: each call exists only from some Windows version on, and the program
// starts on older ones.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

template <typename Function>
Function Find(const wchar_t* module, const char* name) {
  // A module that is already loaded is used as it is. One loaded here is never freed, so the
  // function pointer stays valid.
  HMODULE loaded = ::GetModuleHandleW(module);
  if (!loaded) loaded = ::LoadLibraryW(module);
  return loaded
             ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(loaded, name)))
             : nullptr;
}

UINT SystemDpi() noexcept {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

}  // namespace

UINT MonitorDpi(HMONITOR monitor) noexcept {
  // Looked up once, on the first call; a null result is kept too, and later calls go straight to
  // the fallback.
  static const auto getDpiForMonitor =
      Find<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (monitor && getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) &&
      x > 0)
    return x;
  return SystemDpi();
}

UINT PrimaryMonitorDpi() noexcept {
  return MonitorDpi(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

UINT WindowDpi(HWND window) noexcept {
  static const auto getDpiForWindow =
      Find<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow && window) {
    if (const UINT dpi = getDpiForWindow(window); dpi > 0) return dpi;
  }
  return MonitorDpi(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

}  // namespace velmora
