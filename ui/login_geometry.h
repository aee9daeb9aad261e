#pragma once

#include <windows.h>

#include "base/dpi.h"

// Where the login browser window sits beside the login window: its top-left corner, in screen
// coordinates, from the login window's window rectangle, 490 and 215 units (96-DPI pixels) from it
// at the login window's DPI. The same at start-up and after every move, so the login page is never
// shown away from the login window.
[[nodiscard]] constexpr POINT LoginBrowserPosition(int loginLeft, int loginTop, UINT dpi) noexcept {
  return POINT{loginLeft + velmora::ScaleToDpi(490, dpi), loginTop + velmora::ScaleToDpi(215, dpi)};
}

// The login page browser inside the login browser window's client area, 600 x 380 units at the
// window's DPI; it keeps this size whatever the size of the window.
[[nodiscard]] constexpr RECT LoginPageBrowserRect(UINT dpi) noexcept {
  return velmora::ScaleToDpi(RECT{0, 0, 600, 380}, dpi);
}

// WM_KEYDOWN to WM_UNICHAR: the login browser window answers these with 0, after the toolkit.
[[nodiscard]] constexpr bool IsKeyboardMessage(UINT message) noexcept {
  return message >= WM_KEYDOWN && message <= WM_UNICHAR;
}
