// The full-screen bar: where the game window opens it, its hide and reveal, and the reveal that
// does not extend itself.

#include "ui/tests/game_window_fixture.h"

namespace {

class FullScreenBarTest : public GameWindowWithBrowserTest {
 protected:
  void SetUp() override {
    GameWindowWithBrowserTest::SetUp();
    // The bar reveals itself under the pointer: wherever an earlier program left the pointer, it
    // starts away from the bar's place.
    SetCursorPos(m_screen.right / 2, m_screen.bottom / 2);
    Click(L"fullscreenbtn");
    PumpMessages();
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

TEST_F(FullScreenBarTest, OpensAtTheTopCentreOwnedByTheGameWindowWithItsTimerRunning) {
  const HWND bar = BarHwnd();
  EXPECT_EQ(GetWindow(bar, GW_OWNER), GameHwnd());
  EXPECT_EQ(Bar()->m_hOwnerWnd, GameHwnd());
  EXPECT_TRUE(IsWindowVisible(bar));
  // The window manager may place a new window first and take our place a moment later: the whole
  // place, not only its left, is what the bar opens at.
  const RECT start{m_screen.right / 2 - 105, 0, m_screen.right / 2 + 105, 34};
  PumpUntil([&] { return WindowRectOf(bar) == start; });
  EXPECT_EQ(WindowRectOf(bar), start);
  // Not topmost until its first hide or reveal.
  EXPECT_FALSE(IsTopmost());
  EXPECT_EQ(GetWindowLongW(bar, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW),
            WS_EX_TOOLWINDOW);
  // The hide timer runs from the bar's creation.
  EXPECT_TRUE(TimerRuns());
}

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
