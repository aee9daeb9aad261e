#pragma once

#include <windows.h>

// The game window's mode, and what the player sees of each. The window keeps the mode as its one
// value and derives everything else from it here; CDuiFormGame::SetMode applies the difference
// between two looks at once. Minimised is not a mode: Windows keeps it, in every mode, and it only
// decides whether the browser draws.

enum class GameWindowMode {
  // The skinned window with its caption bar, normal or maximised as the player left it.
  kWindowed,
  // The primary screen without frame or caption, and the bar that offers the way back.
  kFullScreen,
  // Hidden by the boss key, taskbar button and all; the notification-area icon brings it back.
  kInTray,
};

struct GameWindowLook {
  // The window's style. Leaving the full-screen style sets the windowed one as a constant: no
  // style is saved on the way in. Whether the window shows is for `shown` to say, whatever
  // WS_VISIBLE says here.
  DWORD style;
  // The window over the primary screen and the browser over all of it. Otherwise the window has
  // the placement the player gave it, with the caption bar across the top and the browser below.
  bool coversScreen;
  // The floating bar at the top centre of the screen.
  bool fullScreenBar;
  // The icon in the notification area.
  bool trayIcon;
  // On screen or minimised to its taskbar button, as opposed to hidden.
  bool shown;
  // The browser is told the player cannot see the page, so that it asks for no frames.
  bool browserHidden;

  bool operator==(const GameWindowLook&) const = default;
};

[[nodiscard]] GameWindowLook LookOf(GameWindowMode mode, bool minimised) noexcept;
