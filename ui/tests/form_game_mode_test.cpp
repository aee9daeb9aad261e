// The game window's modes on a real window: every way into and out of full screen and the tray, as
// one table of mode x event -> mode, each checked against the look of the mode it ends in; then
// what one event alone cannot show (a maximised window, requests that come late, minimising).

#include <ostream>
#include <string>

#include "ui/game_window_style.h"
#include "ui/tests/game_window_fixture.h"

namespace {

using Mode = GameWindowMode;

enum class Event {
  kFullScreenButton,
  kBossKeyButton,
  kEscape,
  kEscapeInBar,
  kBarButton,
  // WM_EXIT_FULLSCREEN, as the bar posts it.
  kLeaveRequest,
  kLeaveHotkey,
  kToggleHotkey,
  kIconClick,
  kIconDoubleClick,
  // Right clicks, moves and the rest of what the shell passes on from the icon.
  kOtherIconMessages,
  kSecondStart,
  // Explorer restarted: every icon lost, and the taskbar's message broadcast.
  kTaskbarRecreated,
  kActivation,
  kMove,
  kSize,
};

struct ModeCase {
  Mode from;
  Event event;
  Mode to;
};

const ModeCase kModeCases[] = {
    {Mode::kWindowed, Event::kFullScreenButton, Mode::kFullScreen},
    {Mode::kWindowed, Event::kBossKeyButton, Mode::kInTray},
    {Mode::kWindowed, Event::kEscape, Mode::kWindowed},
    {Mode::kWindowed, Event::kLeaveRequest, Mode::kWindowed},
    {Mode::kWindowed, Event::kLeaveHotkey, Mode::kWindowed},
    {Mode::kWindowed, Event::kToggleHotkey, Mode::kInTray},
    // The double click that follows the click which brought the game back.
    {Mode::kWindowed, Event::kIconDoubleClick, Mode::kWindowed},
    {Mode::kWindowed, Event::kSecondStart, Mode::kWindowed},
    {Mode::kWindowed, Event::kTaskbarRecreated, Mode::kWindowed},
    {Mode::kWindowed, Event::kActivation, Mode::kWindowed},
    {Mode::kWindowed, Event::kMove, Mode::kWindowed},
    {Mode::kWindowed, Event::kSize, Mode::kWindowed},

    // Reachable when no browser covers the caption bar.
    {Mode::kFullScreen, Event::kFullScreenButton, Mode::kFullScreen},
    {Mode::kFullScreen, Event::kBossKeyButton, Mode::kInTray},
    {Mode::kFullScreen, Event::kEscape, Mode::kWindowed},
    {Mode::kFullScreen, Event::kEscapeInBar, Mode::kWindowed},
    {Mode::kFullScreen, Event::kBarButton, Mode::kWindowed},
    {Mode::kFullScreen, Event::kLeaveRequest, Mode::kWindowed},
    {Mode::kFullScreen, Event::kLeaveHotkey, Mode::kWindowed},
    // The bar is a topmost window of its own: it must not stay on screen behind a hidden game.
    {Mode::kFullScreen, Event::kToggleHotkey, Mode::kInTray},
    {Mode::kFullScreen, Event::kSecondStart, Mode::kFullScreen},
    {Mode::kFullScreen, Event::kActivation, Mode::kFullScreen},
    {Mode::kFullScreen, Event::kMove, Mode::kFullScreen},
    {Mode::kFullScreen, Event::kSize, Mode::kFullScreen},

    {Mode::kInTray, Event::kEscape, Mode::kInTray},
    {Mode::kInTray, Event::kLeaveRequest, Mode::kInTray},
    {Mode::kInTray, Event::kLeaveHotkey, Mode::kInTray},
    {Mode::kInTray, Event::kToggleHotkey, Mode::kWindowed},
    {Mode::kInTray, Event::kIconClick, Mode::kWindowed},
    {Mode::kInTray, Event::kIconDoubleClick, Mode::kWindowed},
    {Mode::kInTray, Event::kOtherIconMessages, Mode::kInTray},
    {Mode::kInTray, Event::kSecondStart, Mode::kWindowed},
    {Mode::kInTray, Event::kTaskbarRecreated, Mode::kInTray},
    {Mode::kInTray, Event::kActivation, Mode::kInTray},
    {Mode::kInTray, Event::kMove, Mode::kInTray},
    {Mode::kInTray, Event::kSize, Mode::kInTray},
};

const char* NameOf(Mode mode) {
  switch (mode) {
    case Mode::kWindowed:
      return "Windowed";
    case Mode::kFullScreen:
      return "FullScreen";
    case Mode::kInTray:
      return "InTray";
  }
  return "?";
}

const char* NameOf(Event event) {
  switch (event) {
    case Event::kFullScreenButton:
      return "FullScreenButton";
    case Event::kBossKeyButton:
      return "BossKeyButton";
    case Event::kEscape:
      return "Escape";
    case Event::kEscapeInBar:
      return "EscapeInBar";
    case Event::kBarButton:
      return "BarButton";
    case Event::kLeaveRequest:
      return "LeaveRequest";
    case Event::kLeaveHotkey:
      return "LeaveHotkey";
    case Event::kToggleHotkey:
      return "ToggleHotkey";
    case Event::kIconClick:
      return "IconClick";
    case Event::kIconDoubleClick:
      return "IconDoubleClick";
    case Event::kOtherIconMessages:
      return "OtherIconMessages";
    case Event::kSecondStart:
      return "SecondStart";
    case Event::kTaskbarRecreated:
      return "TaskbarRecreated";
    case Event::kActivation:
      return "Activation";
    case Event::kMove:
      return "Move";
    case Event::kSize:
      return "Size";
  }
  return "?";
}

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << NameOf(c.from) << " x " << NameOf(c.event) << " -> " << NameOf(c.to);
}

class GameWindowModeTest : public GameWindowWithBrowserTest {
 protected:
  void Enter(Mode mode) {
    if (mode == Mode::kFullScreen) Send(Event::kFullScreenButton);
    if (mode == Mode::kInTray) Send(Event::kBossKeyButton);
  }

  void Send(Event event) {
    const HWND game = GameHwnd();
    switch (event) {
      case Event::kFullScreenButton:
        Click(L"fullscreenbtn");
        break;
      case Event::kBossKeyButton:
        Click(L"bosskeybtn");
        break;
      case Event::kEscape:
        SendMessageW(game, WM_KEYDOWN, VK_ESCAPE, 0);
        break;
      case Event::kEscapeInBar:
        SendMessageW(BarHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        break;
      case Event::kBarButton:
        ClickAt(BarHwnd(), ClientRectOf(BarHwnd()));
        break;
      case Event::kLeaveRequest:
        PostMessageW(game, WM_EXIT_FULLSCREEN, 0, 0);
        break;
      case Event::kLeaveHotkey:
        SendMessageW(game, WM_HOTKEY, kHotkeyLeaveFullScreen, 0);
        break;
      case Event::kToggleHotkey:
        SendMessageW(game, WM_HOTKEY, kHotkeyToggleBossKey, 0);
        break;
      case Event::kIconClick:
        TrayNotify(WM_LBUTTONUP);
        break;
      case Event::kIconDoubleClick:
        TrayNotify(WM_LBUTTONDBLCLK);
        break;
      case Event::kOtherIconMessages:
        for (const UINT other :
             {WM_RBUTTONUP, WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_CONTEXTMENU})
          TrayNotify(other);
        break;
      case Event::kSecondStart:
        PostMessageW(game, ShowClientMessage(), 0, 0);
        break;
      case Event::kTaskbarRecreated:
        m_shell.LoseAllIcons();
        SendMessageW(game, TrayIcon::TaskbarCreatedMessage(), 0, 0);
        break;
      // The browser moved away first, to show that the layout ran.
      case Event::kActivation:
        DisplaceBrowser();
        SendMessageW(game, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
      case Event::kMove:
        DisplaceBrowser();
        SendMessageW(game, WM_MOVE, 0, 0);
        break;
      case Event::kSize: {
        DisplaceBrowser();
        const RECT client = ClientRectOf(game);
        SendMessageW(game, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        break;
      }
    }
    PumpMessages();
  }

  // The window as Win32 reports it, against the look of `mode`.
  void ExpectLookOf(Mode mode) {
    EXPECT_EQ(CurrentMode(), mode) << NameOf(CurrentMode());
    const GameWindowLook look = LookOf(mode, false);
    const RECT window =
        look.coversScreen ? m_screen : GameWindowStartRect(m_workArea, TestRunDpi());
    // The window manager answers a placement a moment later.
    EXPECT_TRUE(PumpUntil([&] { return WindowRectOf(GameHwnd()) == window; }))
        << WindowRectOf(GameHwnd());
    // The toolkit takes WS_CAPTION off a skinned window as it creates it; leaving full screen
    // sets the windowed style whole.
    const LONG style = GameStyle() & ~WS_VISIBLE;
    EXPECT_EQ(look.coversScreen ? style : style | WS_CAPTION,
              static_cast<LONG>(look.style & ~WS_VISIBLE));
    EXPECT_FALSE(GetWindowLongW(GameHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(IsWindowVisible(GameHwnd()) != FALSE, look.shown);
    EXPECT_EQ(ChildRectOf(m_hBrowser), look.coversScreen ? m_screen : ExpectedBrowserRect());
    EXPECT_EQ(Bar() != nullptr, look.fullScreenBar);
    EXPECT_EQ(IsWindow(BarHwnd()) != FALSE, look.fullScreenBar);
    EXPECT_EQ(IconShown(), look.trayIcon);
    EXPECT_EQ(!HiddenCalls().empty() && HiddenCalls().back(), look.browserHidden);
  }
};

class GameWindowModeTableTest : public GameWindowModeTest,
                                public testing::WithParamInterface<ModeCase> {};

TEST_P(GameWindowModeTableTest, EndsInTheModeWithItsLook) {
  const ModeCase& c = GetParam();
  Enter(c.from);
  ASSERT_EQ(CurrentMode(), c.from);
  Send(c.event);
  ExpectLookOf(c.to);
}

INSTANTIATE_TEST_SUITE_P(, GameWindowModeTableTest, testing::ValuesIn(kModeCases),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                           return std::string(NameOf(info.param.from)) + "_" +
                                  NameOf(info.param.event) + "_" + NameOf(info.param.to);
                         });

TEST_F(GameWindowModeTest, AMaximisedWindowIsMaximisedAgainAfterFullScreen) {
  ASSERT_TRUE(ClickUntilZoomed(GameHwnd(), [&] { Click(L"maxbtn"); }));
  // The window manager answers each change in its own time.
  Click(L"fullscreenbtn");
  EXPECT_TRUE(PumpUntil([&] { return !IsZoomed(GameHwnd()); }));
  ExpectLookOf(Mode::kFullScreen);
  SendMessageW(GameHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(GameHwnd()) != FALSE; }));
  EXPECT_EQ(WindowRectOf(GameHwnd()), m_workArea);
  EXPECT_EQ(GameStyle() & ~WS_MAXIMIZE, static_cast<LONG>(kGameWindowStyle));
  EXPECT_EQ(ChildRectOf(m_hBrowser), ExpectedBrowserRect());
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  GetWindowPlacement(GameHwnd(), &placement);
  // The size to restore to is still the one from before.
  EXPECT_EQ(placement.rcNormalPosition, GameWindowStartRect(m_workArea, TestRunDpi()));
}

// Under Wine the window manager may answer an earlier placement after the window went full screen.
TEST_F(GameWindowModeTest, FullScreenKeepsCoveringTheScreenWhateverMovesOrSizesIt) {
  Enter(Mode::kFullScreen);
  SetWindowPos(GameHwnd(), nullptr, 0, 0, kGameWindowWidth, kGameWindowHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(GameHwnd(), nullptr, 240, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpMessages();
  ExpectLookOf(Mode::kFullScreen);
}

TEST_F(GameWindowModeTest, TheBarAskingTwiceLeavesFullScreenOnce) {
  Enter(Mode::kFullScreen);
  const HWND bar = BarHwnd();
  // Both asked before the game window has handled the first.
  SendMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 0);
  PumpMessages();
  ExpectLookOf(Mode::kWindowed);
  EXPECT_FALSE(IsWindow(bar));
}

TEST_F(GameWindowModeTest, ALateRequestDoesNotUndoWhatThePlayerDidSince) {
  Enter(Mode::kFullScreen);
  Send(Event::kEscape);
  ASSERT_TRUE(ClickUntilZoomed(GameHwnd(), [&] { Click(L"maxbtn"); }));
  Send(Event::kLeaveRequest);
  PumpFor(250);
  EXPECT_TRUE(IsZoomed(GameHwnd()));
  EXPECT_EQ(WindowRectOf(GameHwnd()), m_workArea);
}

TEST_F(GameWindowModeTest, ASecondEntryKeepsThePlacementToGoBackTo) {
  Enter(Mode::kFullScreen);
  const HWND bar = BarHwnd();
  Send(Event::kFullScreenButton);
  EXPECT_EQ(BarHwnd(), bar);
  Send(Event::kEscape);
  ExpectLookOf(Mode::kWindowed);
}

TEST_F(GameWindowModeTest, AGameMinimisedIntoTheTrayComesBackRestoredAndDrawing) {
  ShowWindow(GameHwnd(), SW_MINIMIZE);
  ASSERT_TRUE(PumpUntil([&] { return HiddenCalls() == std::vector<bool>{true}; }));
  // Let the window manager's answer to the minimise come first.
  PumpFor(500);
  Send(Event::kToggleHotkey);
  ASSERT_EQ(CurrentMode(), Mode::kInTray);
  Send(Event::kToggleHotkey);
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(GameHwnd()); }));
  ExpectLookOf(Mode::kWindowed);
}

// Run on a larger test desktop by scripts/run-on-large-screen.sh, which names its size in
// VELMORA_EXPECT_SCREEN ("2560x1440"); skipped on the usual one.
TEST_F(GameWindowModeTest, OnALargeScreenFullScreenGivesThePageEveryPixelOfIt) {
  wchar_t expected[32] = {};
  if (!GetEnvironmentVariableW(L"VELMORA_EXPECT_SCREEN", expected, 32))
    GTEST_SKIP() << "not on a large test desktop";
  ASSERT_EQ(std::to_wstring(m_screen.right) + L"x" + std::to_wstring(m_screen.bottom),
            std::wstring(expected));
  Enter(Mode::kFullScreen);
  ExpectLookOf(Mode::kFullScreen);
}

// The player may ask for full screen before the engine has reported the browser.
TEST_F(GameWindowTest, ABrowserRegisteredInFullScreenCoversTheScreen) {
  CreateGameWindow();
  Click(L"fullscreenbtn");
  PumpMessages();
  RegisterBrowser();
  PumpMessages();
  EXPECT_EQ(ChildRectOf(m_hBrowser), m_screen);
}

TEST_F(GameWindowModeTest, TheBrowserIsToldWhileTheGameCannotBeSeen) {
  Enter(Mode::kInTray);
  Send(Event::kIconClick);
  ShowWindow(GameHwnd(), SW_MINIMIZE);
  // The window manager answers a minimise a moment later; under Wine, a
  // restore before that answer sees the window minimised again by it.
  ASSERT_TRUE(PumpUntil([&] { return HiddenCalls().size() == 3; }));
  PumpFor(500);
  ShowWindow(GameHwnd(), SW_RESTORE);
  ASSERT_TRUE(PumpUntil([&] { return HiddenCalls().size() == 4; }));
  PumpMessages();
  EXPECT_EQ(HiddenCalls(), (std::vector<bool>{true, false, true, false}));
}

}  // namespace
