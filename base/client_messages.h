// The client's private window messages: how its windows, its client handler and a second start of
// the program signal each other. Only the program's own windows receive them. The fixed numbers lie
// in the range Windows leaves to a window class's private messages (WM_USER + 1003 onwards).
#ifndef VELMORA_BASE_CLIENT_MESSAGES_H_
#define VELMORA_BASE_CLIENT_MESSAGES_H_

#include <windows.h>

// Posted by the game window to the login window when the player leaves the game. No parameters.
inline constexpr UINT WM_SHOW_LOGIN = WM_USER + 1003;
// Sent (synchronously, from the engine's UI thread) to the login window when a navigation reaches
// the game. wParam 0; lParam: the NUL-terminated UTF-16 URL, valid only while the message is being
// handled.
inline constexpr UINT WM_ENTER_GAME = WM_USER + 1004;
// The game window's notification-area icon reports mouse messages in lParam.
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 1005;
// Posted by the full-screen bar to the game window: leave full-screen mode. No parameters.
inline constexpr UINT WM_EXIT_FULLSCREEN = WM_USER + 1006;
// Posted, from the engine's UI thread, by a client handler to the window that observes its
// registrations once a browser is registered: the window can now lay that browser out. No
// parameters.
inline constexpr UINT WM_BROWSER_REGISTERED = WM_USER + 1007;
// Posted, from the engine's UI thread, by a game browser's client handler to the window that
// observes it once the game browser's main frame has committed the portal's login page: the player
// has signed out. No parameters.
inline constexpr UINT WM_SIGNED_OUT = WM_USER + 1008;

// Posted by a second start of the client to the running client's hidden windows: the game window
// hidden by the boss key comes back (its tray icon goes); the others ignore it. Registered, as it
// crosses processes. No parameters.
inline UINT ShowClientMessage() {
  static const UINT message = RegisterWindowMessageW(L"Velmora.Client.Show");
  return message;
}

#endif  // VELMORA_BASE_CLIENT_MESSAGES_H_
