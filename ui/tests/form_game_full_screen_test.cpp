// Full-screen mode and its bar: entering from normal and from maximised, the ways back, and the
// bar's hide and reveal.

#include "ui/game_window_style.h"
#include "ui/tests/game_window_fixture.h"

namespace {

class FullScreenTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    m_screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }

  void EnterWithBrowser() {
    CreateGameWindow();
    RegisterBrowser();
    PumpMessages();
    Click(L"fullscreenbtn");
    PumpMessages();
  }

  void ExpectFullScreen() {
    EXPECT_EQ(WindowRectOf(GameHwnd()), m_screen);
    EXPECT_EQ(GameStyle(), static_cast<LONG>(kFullScreenStyle | WS_VISIBLE));
    EXPECT_FALSE(GetWindowLongW(GameHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(ChildRectOf(m_hBrowser), m_screen);
    EXPECT_TRUE(IsWindow(BarHwnd()));
  }

  // Leaving sets the normal style constant, whatever the style was before.
  void ExpectLeft(const RECT& windowRect) {
    EXPECT_EQ(GameStyle() & ~WS_MAXIMIZE, static_cast<LONG>(kGameWindowStyle));
    ExpectNormal(windowRect);
  }

  void ExpectNormal(const RECT& windowRect) {
    EXPECT_EQ(WindowRectOf(GameHwnd()), windowRect);
    EXPECT_TRUE(IsWindowVisible(GameHwnd()));
    EXPECT_EQ(ChildRectOf(m_hBrowser), ExpectedBrowserRect());
    EXPECT_EQ(Bar(), nullptr);
  }

  RECT m_screen{};
};

TEST_F(FullScreenTest, CoversThePrimaryScreenAndOpensTheBarAtTheTopCentre) {
  EnterWithBrowser();
  ExpectFullScreen();
  const HWND bar = BarHwnd();
  EXPECT_EQ(GetWindow(bar, GW_OWNER), GameHwnd());
  EXPECT_EQ(Bar()->m_hOwnerWnd, GameHwnd());
  EXPECT_TRUE(IsWindowVisible(bar));
  // The window manager may place a new window first and take our place a moment later.
  EXPECT_TRUE(PumpUntil([&] { return WindowRectOf(bar).left == m_screen.right / 2 - 105; }));
  const RECT barRect = WindowRectOf(bar);
  EXPECT_EQ(barRect.top, 0);
  EXPECT_EQ(RectWidth(barRect), 210);
  EXPECT_EQ(RectHeight(barRect), 34);
  // Not topmost until its first hide or reveal.
  EXPECT_FALSE(GetWindowLongW(bar, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindowLongW(bar, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW),
            WS_EX_TOOLWINDOW);
  // The hide timer runs from the bar's creation.
  EXPECT_TRUE(KillTimer(bar, TIMER_ID_BAR_HIDE));
}

TEST_F(FullScreenTest, EveryWayBackRestoresTheNormalWindowAndClosesTheBar) {
  struct Case {
    const char* name;
    void (*leave)(HWND game, HWND bar);
  };
  const Case cases[] = {
      {"Escape in the game window",
       [](HWND game, HWND) { SendMessageW(game, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"Escape in the bar", [](HWND, HWND bar) { SendMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"the bar's button", [](HWND, HWND bar) { ClickAt(bar, ClientRectOf(bar)); }},
      {"the hotkey",
       [](HWND game, HWND) { SendMessageW(game, WM_HOTKEY, kHotkeyLeaveFullScreen, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterWithBrowser();
    const HWND bar = BarHwnd();
    c.leave(GameHwnd(), bar);
    PumpMessages();
    ExpectLeft(GameWindowStartRect(m_workArea, TestRunDpi()));
    EXPECT_FALSE(IsWindow(bar));
    TearDown();
  }
}

TEST_F(FullScreenTest, AMaximisedWindowIsMaximisedAgainAfterwards) {
  CreateGameWindow();
  RegisterBrowser();
  ASSERT_TRUE(ClickUntilZoomed(GameHwnd(), [&] { Click(L"maxbtn"); }));
  // The window manager answers each change in its own time.
  Click(L"fullscreenbtn");
  EXPECT_TRUE(PumpUntil([&] { return !IsZoomed(GameHwnd()); }));
  ExpectFullScreen();
  SendMessageW(GameHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(GameHwnd()) != FALSE; }));
  ExpectLeft(m_workArea);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  GetWindowPlacement(GameHwnd(), &placement);
  // The size to restore to is still the one from before.
  EXPECT_EQ(placement.rcNormalPosition, GameWindowStartRect(m_workArea, TestRunDpi()));
}

TEST_F(FullScreenTest, ALateRequestAfterTheBarIsGoneChangesNothing) {
  EnterWithBrowser();
  const HWND bar = BarHwnd();
  // The bar asks twice before the game window has handled the first.
  SendMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 0);
  PumpMessages();
  ExpectLeft(GameWindowStartRect(m_workArea, TestRunDpi()));
  PostMessageW(GameHwnd(), WM_EXIT_FULLSCREEN, 0, 0);
  PumpMessages();
  ExpectLeft(GameWindowStartRect(m_workArea, TestRunDpi()));
}

TEST_F(FullScreenTest, ARequestBeforeAnyFullScreenKeepsThePlacement) {
  CreateGameWindow();
  RegisterBrowser();
  PumpMessages();
  PostMessageW(GameHwnd(), WM_EXIT_FULLSCREEN, 0, 0);
  PumpMessages();
  // No placement was saved: there is none to apply, and the window stays where it is.
  ExpectLeft(GameWindowStartRect(m_workArea, TestRunDpi()));
}

TEST_F(FullScreenTest, EscapeOutsideFullScreenDoesNothing) {
  CreateGameWindow();
  RegisterBrowser();
  PumpMessages();
  const LONG style = GameStyle();
  SendMessageW(GameHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  PumpMessages();
  EXPECT_EQ(GameStyle(), style);
  ExpectNormal(GameWindowStartRect(m_workArea, TestRunDpi()));
}

TEST_F(FullScreenTest, ASecondEntryKeepsTheFirstPlacementAndBar) {
  // Without a browser nothing covers the caption bar, so its button stays reachable.
  CreateGameWindow();
  PumpMessages();
  Click(L"fullscreenbtn");
  PumpMessages();
  const HWND firstBar = BarHwnd();
  Click(L"fullscreenbtn");
  PumpMessages();
  EXPECT_EQ(BarHwnd(), firstBar);
  SendMessageW(GameHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  // The window manager answers the placement a moment later.
  EXPECT_TRUE(PumpUntil([&] {
    return WindowRectOf(GameHwnd()) == GameWindowStartRect(m_workArea, TestRunDpi());
  })) << WindowRectOf(GameHwnd());
  EXPECT_FALSE(IsWindow(firstBar));
}

TEST_F(FullScreenTest, ActivationDoesNotLayOutButAMoveReappliesFullScreen) {
  EnterWithBrowser();
  DisplaceBrowser();
  SendMessageW(GameHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  SendMessageW(GameHwnd(), WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_TRUE(BrowserIsDisplaced());
  SetWindowLongW(GameHwnd(), GWL_STYLE, kGameWindowStyle);
  SendMessageW(GameHwnd(), WM_MOVE, 0, 0);
  PumpMessages();
  ExpectFullScreen();
}

class FullScreenBarTest : public FullScreenTest {
 protected:
  void SetUp() override {
    FullScreenTest::SetUp();
    EnterWithBrowser();
    ASSERT_TRUE(IsWindow(BarHwnd()));
  }

  [[nodiscard]] bool IsTopmost() const {
    return GetWindowLongW(BarHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST;
  }
  [[nodiscard]] bool TimerRuns() const {
    // Killing tells whether the timer existed; set it again for the rest of the test.
    if (!KillTimer(BarHwnd(), TIMER_ID_BAR_HIDE)) return false;
    SetTimer(BarHwnd(), TIMER_ID_BAR_HIDE, TIMER_BAR_HIDE_INTERVAL_MS, nullptr);
    return true;
  }
  void MouseOnVisibleRow() const {
    const RECT client = ClientRectOf(BarHwnd());
    SendMessageW(BarHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, client.bottom - 1));
  }
};

TEST_F(FullScreenBarTest, AnyTimerHidesTheBarLeavingItsBottomRow) {
  for (const UINT_PTR timerId : {UINT_PTR{TIMER_ID_BAR_HIDE}, UINT_PTR{42}}) {
    MouseOnVisibleRow();
    ASSERT_TRUE(Bar()->IsRevealed());
    SendMessageW(BarHwnd(), WM_TIMER, timerId, 0);
    EXPECT_EQ(WindowRectOf(BarHwnd()), BarRect(m_workArea, kBarHiddenOffset, TestRunDpi()));
    EXPECT_TRUE(IsTopmost());
    EXPECT_FALSE(Bar()->IsRevealed());
    EXPECT_FALSE(TimerRuns());
  }
}

TEST_F(FullScreenBarTest, TheMouseRevealsTheBarAndRestartsItsTimer) {
  SendMessageW(BarHwnd(), WM_TIMER, TIMER_ID_BAR_HIDE, 0);
  MouseOnVisibleRow();
  EXPECT_EQ(WindowRectOf(BarHwnd()), BarRect(m_workArea, kBarRevealedOffset, TestRunDpi()));
  EXPECT_TRUE(IsTopmost());
  EXPECT_TRUE(Bar()->IsRevealed());
  EXPECT_TRUE(TimerRuns());
}

TEST_F(FullScreenBarTest, TheFirstMouseMoveOverTheFreshBarRevealsIt) {
  MouseOnVisibleRow();
  EXPECT_EQ(WindowRectOf(BarHwnd()), BarRect(m_workArea, kBarRevealedOffset, TestRunDpi()));
  EXPECT_TRUE(IsTopmost());
  EXPECT_TRUE(TimerRuns());
}

TEST_F(FullScreenBarTest, MouseMovesWhileRevealedDoNothing) {
  MouseOnVisibleRow();
  ASSERT_TRUE(Bar()->IsRevealed());
  // Were the move to reveal again, the bar would come back here and its timer would restart.
  SetWindowPos(BarHwnd(), nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  KillTimer(BarHwnd(), TIMER_ID_BAR_HIDE);
  MouseOnVisibleRow();
  EXPECT_EQ(WindowRectOf(BarHwnd()).left, 300);
  EXPECT_FALSE(TimerRuns());
}

}  // namespace
