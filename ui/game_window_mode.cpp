/*
 * Builds the whole look from the mode and the minimised state, starting from the windowed values
 * so that each case sets only what differs.
 */
#include "ui/game_window_mode.h"

#include "ui/game_window_style.h"

GameWindowLook LookOf(GameWindowMode mode, bool minimised) noexcept {
  GameWindowLook look{.style = kGameWindowStyle,
                      .coversScreen = false,
                      .fullScreenBar = false,
                      .trayIcon = false,
                      .shown = true,
                      .browserHidden = minimised};
  switch (mode) {
    case GameWindowMode::kWindowed:
      break;
    case GameWindowMode::kFullScreen:
      look.style = kFullScreenStyle;
      look.coversScreen = true;
      look.fullScreenBar = true;
      break;
    case GameWindowMode::kInTray:
      // The windowed frame, hidden: the game comes back as the player left it.
      look.trayIcon = true;
      look.shown = false;
      // Set whatever `minimised` says, since a hidden window need not be minimised.
      look.browserHidden = true;
      break;
  }
  return look;
}
