#pragma once

#include <windows.h>

// Where the login browser window sits beside the login window: its top-left corner, in screen
// coordinates, from the login window's window rectangle. The same at start-up and after every move,
// so the login page is never shown away from the login window.
[[nodiscard]] constexpr POINT LoginBrowserPosition(int loginLeft, int loginTop) noexcept {
  return POINT{loginLeft + 490, loginTop + 215};
}

// The login page browser inside the login browser window's client area; it keeps this size
// whatever the size of the window.
inline constexpr RECT kLoginPageBrowserRect{0, 0, 600, 380};

// WM_KEYDOWN to WM_UNICHAR: the login browser window answers these with 0, after the toolkit.
[[nodiscard]] constexpr bool IsKeyboardMessage(UINT message) noexcept {
  return message >= WM_KEYDOWN && message <= WM_UNICHAR;
}
