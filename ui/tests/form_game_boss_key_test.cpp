// The boss key: hiding into the notification area, the ways back, a shell that refuses the icon or
// loses it, and the hotkeys.

#include "ui/game_hotkeys.h"
#include "ui/tests/game_window_fixture.h"

namespace {

class BossKeyTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    CreateGameWindow();
    RegisterBrowser();
    PumpMessages();
  }

  void TrayNotify(UINT mouseMessage) {
    SendMessageW(GameHwnd(), WM_TRAY_NOTIFY, TrayIcon::kIconId, mouseMessage);
    PumpMessages();
  }

  [[nodiscard]] bool IconShown() const {
    return m_shell.icons.count({GameHwnd(), TrayIcon::kIconId}) == 1;
  }

  // Whether an activation lays the browser out, which it does only when the window is not
  // hidden by the boss key.
  [[nodiscard]] bool ActivationLaysOut() {
    DisplaceBrowser();
    SendMessageW(GameHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    return !BrowserIsDisplaced();
  }
};

TEST_F(BossKeyTest, HidesTheWindowAndAddsTheIcon) {
  Click(L"bosskeybtn");
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(GameHwnd()));
  ASSERT_EQ(m_shell.CountOf(NIM_ADD), 1);
  const NOTIFYICONDATAW& nid = m_shell.calls.front().data;
  EXPECT_EQ(nid.cbSize, 956u);
  EXPECT_EQ(nid.hWnd, GameHwnd());
  EXPECT_EQ(nid.uID, 102u);
  EXPECT_EQ(nid.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
  EXPECT_EQ(nid.uCallbackMessage, static_cast<UINT>(WM_TRAY_NOTIFY));
  EXPECT_NE(nid.hIcon, nullptr);
  EXPECT_NE(nid.szTip[0], L'\0');
  EXPECT_EQ(nid.dwState, 0u);
  EXPECT_EQ(nid.szInfo[0], L'\0');
  // While hidden, an activation must not show the window again through the layout.
  SendMessageW(GameHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_FALSE(IsWindowVisible(GameHwnd()));
}

TEST_F(BossKeyTest, TheSystemsNotificationAreaTakesTheIconAndGivesItBack) {
  m_game->SetTrayNotifyFunctionForTesting(&Shell_NotifyIconW);
  Click(L"bosskeybtn");
  PumpMessages();
  ASSERT_FALSE(IsWindowVisible(GameHwnd())) << "the shell refused the icon";
  TrayNotify(WM_LBUTTONUP);
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  // Gone: deleting it again fails.
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof(nid);
  nid.hWnd = GameHwnd();
  nid.uID = TrayIcon::kIconId;
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &nid));
}

TEST_F(BossKeyTest, ALeftClickOrDoubleClickOnTheIconBringsTheWindowBack) {
  for (const UINT click : {WM_LBUTTONUP, WM_LBUTTONDBLCLK}) {
    SCOPED_TRACE(click);
    Click(L"bosskeybtn");
    PumpMessages();
    ASSERT_FALSE(IsWindowVisible(GameHwnd()));
    DisplaceBrowser();
    TrayNotify(click);
    EXPECT_TRUE(IsWindowVisible(GameHwnd()));
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(m_shell.calls.back().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(m_shell.calls.back().data.uFlags, 0u);
    // The activation of showing laid the browser out again.
    EXPECT_EQ(ChildRectOf(m_hBrowser), ExpectedBrowserRect());
  }
}

TEST_F(BossKeyTest, TheBrowserIsToldWhileTheGameCannotBeSeen) {
  Click(L"bosskeybtn");
  PumpMessages();
  TrayNotify(WM_LBUTTONUP);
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

TEST_F(BossKeyTest, ASecondStartOfTheClientBringsTheHiddenGameBack) {
  PostMessageW(GameHwnd(), ShowClientMessage(), 0, 0);
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(GameHwnd())) << "a shown game stays as it is";
  EXPECT_EQ(m_shell.CountOf(NIM_DELETE), 0);

  Click(L"bosskeybtn");
  PumpMessages();
  ASSERT_FALSE(IsWindowVisible(GameHwnd()));
  PostMessageW(GameHwnd(), ShowClientMessage(), 0, 0);
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  EXPECT_FALSE(IconShown());
  EXPECT_EQ(HiddenCalls().back(), false);
}

TEST_F(BossKeyTest, OtherIconMessagesLeaveTheGameHidden) {
  Click(L"bosskeybtn");
  PumpMessages();
  for (const UINT other :
       {WM_RBUTTONUP, WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_CONTEXTMENU}) {
    TrayNotify(other);
    EXPECT_FALSE(IsWindowVisible(GameHwnd()));
    EXPECT_TRUE(IconShown());
  }
  EXPECT_EQ(m_shell.CountOf(NIM_DELETE), 0);
}

TEST_F(BossKeyTest, ADoubleClickAfterTheRestoringClickChangesNothing) {
  Click(L"bosskeybtn");
  PumpMessages();
  TrayNotify(WM_LBUTTONUP);
  const RECT shown = WindowRectOf(GameHwnd());
  TrayNotify(WM_LBUTTONDBLCLK);
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  EXPECT_EQ(WindowRectOf(GameHwnd()), shown);
  EXPECT_TRUE(ActivationLaysOut());
}

TEST_F(BossKeyTest, AShellThatRefusesTheIconLeavesTheWindowAsItWas) {
  m_shell.refuseAdd = true;
  Click(L"bosskeybtn");
  PumpMessages();
  EXPECT_EQ(m_shell.CountOf(NIM_ADD), 1);
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  // Not marked hidden: activations still lay the browser out.
  EXPECT_TRUE(ActivationLaysOut());
}

TEST_F(BossKeyTest, TheIconComesBackWhenTheTaskbarIsRecreated) {
  const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  Click(L"bosskeybtn");
  PumpMessages();
  m_shell.LoseAllIcons();
  SendMessageW(GameHwnd(), taskbarCreated, 0, 0);
  EXPECT_TRUE(IconShown());
  EXPECT_EQ(m_shell.CountOf(NIM_ADD), 2);
  EXPECT_EQ(m_shell.calls.back().data.uCallbackMessage, static_cast<UINT>(WM_TRAY_NOTIFY));
  EXPECT_FALSE(IsWindowVisible(GameHwnd()));
  // The re-added icon still brings the game back.
  TrayNotify(WM_LBUTTONUP);
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  EXPECT_FALSE(IconShown());
}

TEST_F(BossKeyTest, ARecreatedTaskbarAddsNoIconWhileTheGameIsShown) {
  SendMessageW(GameHwnd(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(m_shell.calls.empty());
}

TEST_F(BossKeyTest, ATaskbarThatRefusesTheIconAgainGivesTheWindowBack) {
  Click(L"bosskeybtn");
  PumpMessages();
  m_shell.LoseAllIcons();
  m_shell.refuseAdd = true;
  SendMessageW(GameHwnd(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  EXPECT_TRUE(ActivationLaysOut());
}

TEST_F(BossKeyTest, TheToggleHotkeyHidesAndRestores) {
  SendMessageW(GameHwnd(), WM_HOTKEY, kHotkeyToggleBossKey, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(GameHwnd()));
  EXPECT_TRUE(IconShown());
  SendMessageW(GameHwnd(), WM_HOTKEY, kHotkeyToggleBossKey, 0);
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  EXPECT_FALSE(IconShown());
  // Restored as from the icon: no longer marked hidden, so activations lay out again.
  EXPECT_TRUE(ActivationLaysOut());
}

TEST_F(BossKeyTest, TheToggleHotkeyInFullScreenLeavesFullScreenFirst) {
  Click(L"fullscreenbtn");
  PumpMessages();
  const HWND bar = BarHwnd();
  ASSERT_TRUE(IsWindow(bar));
  SendMessageW(GameHwnd(), WM_HOTKEY, kHotkeyToggleBossKey, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(GameHwnd()));
  EXPECT_FALSE(IsWindow(bar));
  TrayNotify(WM_LBUTTONUP);
  EXPECT_EQ(WindowRectOf(GameHwnd()), GameWindowStartRect(m_workArea, TestRunDpi()));
}

TEST_F(BossKeyTest, TheLeaveHotkeyOutsideFullScreenDoesNothing) {
  SendMessageW(GameHwnd(), WM_HOTKEY, kHotkeyLeaveFullScreen, 0);
  PumpMessages();
  EXPECT_EQ(WindowRectOf(GameHwnd()), GameWindowStartRect(m_workArea, TestRunDpi()));
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
}

TEST_F(BossKeyTest, ClosingTheWindowWhileHiddenTakesTheIconAway) {
  Click(L"bosskeybtn");
  PumpMessages();
  ASSERT_TRUE(IconShown());
  const HWND game = GameHwnd();
  DestroyWindow(game);
  EXPECT_EQ(m_shell.icons.count({game, TrayIcon::kIconId}), 0u);
}

// The window's own registrations. Hotkeys belong to the whole Wine session and tests run in
// parallel processes, so the test gives its window combinations that nothing else uses. (Keystrokes
// are not injected: they would reach whichever window of another test has the focus.)
TEST_F(GameWindowTest, AHotkeyHeldElsewhereIsSkippedAndTheRestAreFreedOnClose) {
  constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_NOREPEAT;
  constexpr int kOtherProgramsId = 0x7D00;
  const HotkeyBinding bindings[] = {{kHotkeyLeaveFullScreen, kModifiers, VK_F17},
                                    {kHotkeyToggleBossKey, kModifiers, VK_F18}};
  ASSERT_TRUE(RegisterHotKey(nullptr, kOtherProgramsId, kModifiers, VK_F18));
  m_hotkeys = bindings;
  CreateGameWindow();
  EXPECT_TRUE(m_game->HoldsHotkeyForTesting(kHotkeyLeaveFullScreen));
  EXPECT_FALSE(m_game->HoldsHotkeyForTesting(kHotkeyToggleBossKey));
  EXPECT_FALSE(RegisterHotKey(nullptr, kOtherProgramsId + 1, kModifiers, VK_F17));
  DestroyWindow(GameHwnd());
  PumpMessages();
  EXPECT_TRUE(RegisterHotKey(nullptr, kOtherProgramsId + 1, kModifiers, VK_F17));
  UnregisterHotKey(nullptr, kOtherProgramsId + 1);
  UnregisterHotKey(nullptr, kOtherProgramsId);
}

}  // namespace
