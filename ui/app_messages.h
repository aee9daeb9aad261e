#pragma once
// The window messages and the timer through which the program's windows and its
// client handler signal each other. The numbers lie in the range Windows leaves
// to a window class's private messages (WM_USER + 1003 ... WM_USER + 1006); only
// the program's own windows receive them.

#include <windows.h>

// Posted by the game window to the login window when the player leaves the game. No parameters.
inline constexpr UINT WM_SHOW_LOGIN = WM_USER + 1003;  // 2027
// Sent (synchronously, from the engine's UI thread) to the login window when a
// navigation reaches the game. lParam: the NUL-terminated UTF-16 URL, valid only
// while the message is being handled.
inline constexpr UINT WM_ENTER_GAME = WM_USER + 1004;  // 2028
// The game window's notification-area icon reports mouse messages in lParam.
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 1005;  // 2029
// Posted by the full-screen bar to the game window: leave full-screen mode. No parameters.
inline constexpr UINT WM_EXIT_FULLSCREEN = WM_USER + 1006;  // 2030

// Posted by a second start of the client to the running client's hidden windows: the game window
// hidden by the boss key comes back (its tray icon goes); the others ignore it. Registered, as it
// crosses processes. No parameters.
inline UINT ShowClientMessage() {
  static const UINT message = RegisterWindowMessageW(L"Velmora.Client.Show");
  return message;
}

// The full-screen bar's timer that slides it back out of sight.
inline constexpr UINT_PTR TIMER_ID_BAR_HIDE = 1;
inline constexpr UINT TIMER_BAR_HIDE_INTERVAL_MS = 3000;

static_assert(WM_SHOW_LOGIN == 2027 && WM_ENTER_GAME == 2028 && WM_TRAY_NOTIFY == 2029 &&
              WM_EXIT_FULLSCREEN == 2030);
