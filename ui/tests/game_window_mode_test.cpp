/*
 * Checks the table that LookOf implements: from the window's mode and whether it is minimised, the
 * complete look the window must have. Each of the three modes is tried both ways, and the whole
 * look is compared at once, so a change to any field shows up.
 */
#include "ui/game_window_mode.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ui/game_window_style.h"

// Must stay outside the unnamed namespace: GoogleTest finds it by argument-dependent lookup, in
// the namespace of GameWindowLook. The style is printed in hex, and std::dec then resets the
// stream.
void PrintTo(const GameWindowLook& look, std::ostream* os) {
  *os << std::hex << "{style 0x" << look.style << std::dec << ", covers screen "
      << look.coversScreen << ", bar " << look.fullScreenBar << ", icon " << look.trayIcon
      << ", shown " << look.shown << ", browser hidden " << look.browserHidden << "}";
}

namespace {

// Minimising changes only the last field, and only outside the tray, where the browser is hidden
// already.
TEST(LookOf, EachModeAndWhetherWindowsHasTheWindowMinimised) {
  struct Case {
    const char* name;
    GameWindowMode mode;
    bool minimised;
    GameWindowLook look;
  };
  // style, covers the screen, full-screen bar, tray icon, shown, browser hidden
  const Case cases[] = {
      {"windowed",
       GameWindowMode::kWindowed,
       false,
       {kGameWindowStyle, false, false, false, true, false}},
      {"windowed, minimised",
       GameWindowMode::kWindowed,
       true,
       {kGameWindowStyle, false, false, false, true, true}},
      {"full screen",
       GameWindowMode::kFullScreen,
       false,
       {kFullScreenStyle, true, true, false, true, false}},
      {"full screen, minimised",
       GameWindowMode::kFullScreen,
       true,
       {kFullScreenStyle, true, true, false, true, true}},
      // The tray keeps the windowed frame, so that the game comes back as the player left it.
      {"in the tray",
       GameWindowMode::kInTray,
       false,
       {kGameWindowStyle, false, false, true, false, true}},
      {"in the tray, minimised",
       GameWindowMode::kInTray,
       true,
       {kGameWindowStyle, false, false, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LookOf(c.mode, c.minimised), c.look);
  }
}

}  // namespace
