// The boss key's icon as the shell sees it: what the game window hands it, the system's own
// notification area, and a shell that refuses the icon or loses it.

#include "ui/tests/game_window_fixture.h"

namespace {

class TrayIconTest : public GameWindowWithBrowserTest {
 protected:
  void PressBossKey() {
    Click(L"bosskeybtn");
    PumpMessages();
  }
};

TEST_F(TrayIconTest, CarriesTheGamesIconAndMessageAndIsDeletedByIdAlone) {
  PressBossKey();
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
  TrayNotify(WM_LBUTTONUP);
  EXPECT_EQ(m_shell.calls.back().message, static_cast<DWORD>(NIM_DELETE));
  EXPECT_EQ(m_shell.calls.back().data.uFlags, 0u);
}

TEST_F(TrayIconTest, TheSystemsNotificationAreaTakesTheIconAndGivesItBack) {
  m_game->SetTrayNotifyFunctionForTesting(&Shell_NotifyIconW);
  PressBossKey();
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

TEST_F(TrayIconTest, AShellThatRefusesTheIconLeavesTheGameAsItWas) {
  m_shell.refuseAdd = true;
  // Without the icon nothing could bring the game back: the login window is hidden too.
  PressBossKey();
  EXPECT_EQ(m_shell.CountOf(NIM_ADD), 1);
  EXPECT_EQ(CurrentMode(), GameWindowMode::kWindowed);
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  Click(L"fullscreenbtn");
  PumpMessages();
  SendMessageW(GameHwnd(), WM_HOTKEY, kHotkeyToggleBossKey, 0);
  PumpMessages();
  EXPECT_EQ(m_shell.CountOf(NIM_ADD), 2);
  EXPECT_EQ(CurrentMode(), GameWindowMode::kFullScreen);
  EXPECT_TRUE(IsWindow(BarHwnd()));
  EXPECT_EQ(WindowRectOf(GameHwnd()), m_screen);
}

TEST_F(TrayIconTest, ATaskbarThatRefusesTheIconAgainGivesTheGameBack) {
  PressBossKey();
  m_shell.LoseAllIcons();
  m_shell.refuseAdd = true;
  SendMessageW(GameHwnd(), TrayIcon::TaskbarCreatedMessage(), 0, 0);
  PumpMessages();
  EXPECT_EQ(CurrentMode(), GameWindowMode::kWindowed);
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  EXPECT_EQ(ChildRectOf(m_hBrowser), ExpectedBrowserRect());
}

TEST_F(TrayIconTest, ClosingTheWindowWhileHiddenTakesTheIconAway) {
  PressBossKey();
  ASSERT_TRUE(IconShown());
  const HWND game = GameHwnd();
  DestroyWindow(game);
  EXPECT_EQ(m_shell.icons.count({game, TrayIcon::kIconId}), 0u);
}

}  // namespace
