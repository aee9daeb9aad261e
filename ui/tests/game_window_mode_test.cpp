#include "ui/game_window_mode.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ui/game_window_style.h"

void PrintTo(const GameWindowLook& look, std::ostream* os) {
  *os << std::hex << "{style 0x" << look.style << std::dec << ", covers screen "
      << look.coversScreen << ", bar " << look.fullScreenBar << ", icon " << look.trayIcon
      << ", shown " << look.shown << ", browser hidden " << look.browserHidden << ", page silent "
      << look.pageSilent << "}";
}

namespace {

TEST(LookOf, EachModeAndWhetherWindowsHasTheWindowMinimised) {
  struct Case {
    const char* name;
    GameWindowMode mode;
    bool minimised;
    GameWindowLook look;
  };
  // style, covers the screen, full-screen bar, tray icon, shown, browser hidden, page silent
  const Case cases[] = {
      {"windowed",
       GameWindowMode::kWindowed,
       false,
       {kGameWindowStyle, false, false, false, true, false, false}},
      // Minimised, the page is hidden but keeps its sound, as in a browser.
      {"windowed, minimised",
       GameWindowMode::kWindowed,
       true,
       {kGameWindowStyle, false, false, false, true, true, false}},
      {"full screen",
       GameWindowMode::kFullScreen,
       false,
       {kFullScreenStyle, true, true, false, true, false, false}},
      {"the page's own full screen",
       GameWindowMode::kPageFullScreen,
       false,
       {kFullScreenStyle, true, true, false, true, false, false}},
      {"full screen, minimised",
       GameWindowMode::kFullScreen,
       true,
       {kFullScreenStyle, true, true, false, true, true, false}},
      // The tray keeps the windowed frame, so that the game comes back as the player left it; the
      // boss key hides the page's sound too.
      {"in the tray",
       GameWindowMode::kInTray,
       false,
       {kGameWindowStyle, false, false, true, false, true, true}},
      {"in the tray, minimised",
       GameWindowMode::kInTray,
       true,
       {kGameWindowStyle, false, false, true, false, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LookOf(c.mode, c.minimised), c.look);
  }
}

}  // namespace
