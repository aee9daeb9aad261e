// The game window in normal mode: where it starts, where the browser goes and when, the hotkeys it
// holds, and how the window hands the player back to the login window.

#include <functional>
#include <utility>

#include "ui/game_window_style.h"
#include "ui/tests/game_window_fixture.h"

namespace {

using FormGameTest = GameWindowTest;

TEST_F(FormGameTest, StartsAt1440By900FromTheWorkAreasRightAndBottomEdges) {
  CreateGameWindow();
  EXPECT_EQ(WindowRectOf(GameHwnd()), GameWindowStartRect(m_workArea, TestRunDpi()));
  EXPECT_TRUE(IsWindowVisible(GameHwnd()));
  // The toolkit takes WS_CAPTION off a skinned window as it creates it.
  EXPECT_EQ(GameStyle() | WS_CAPTION, static_cast<LONG>(kGameWindowStyle));
  EXPECT_EQ(GetWindowLongW(GameHwnd(), GWL_EXSTYLE) & kGameWindowExStyle,
            static_cast<LONG>(kGameWindowExStyle));
  EXPECT_EQ(GetWindow(GameHwnd(), GW_OWNER), m_login.Handle());
  wchar_t caption[32] = {};
  GetWindowTextW(GameHwnd(), caption, 32);
  EXPECT_STREQ(caption, L"Velmora");
}

TEST_F(FormGameTest, TheBrowserStaysWhereItWasCreatedUntilRegistered) {
  CreateGameWindow();
  const HWND game = GameHwnd();
  SendMessageW(game, WM_MOVE, 0, 0);
  SendMessageW(game, WM_SIZE, SIZE_RESTORED, 0);
  SendMessageW(game, WM_ACTIVATE, WA_ACTIVE, 0);
  PumpMessages();
  EXPECT_EQ(ChildRectOf(m_hBrowser), (RECT{0, 0, 600, 380}));
}

TEST_F(FormGameTest, RegistrationAloneLaysTheBrowserOutBelowTheCaption) {
  CreateGameWindow();
  RegisterBrowser();
  // No move, size or activation from the player: only what the registration posted.
  EXPECT_EQ(TakePosted(GameHwnd(), WM_BROWSER_REGISTERED), 1);
  SendMessageW(GameHwnd(), WM_BROWSER_REGISTERED, 0, 0);
  const RECT client = ClientRectOf(GameHwnd());
  EXPECT_EQ(ChildRectOf(m_hBrowser),
            (RECT{2, 32, 2 + RectWidth(client) - 3, 32 + RectHeight(client) - 34}));
}

TEST_F(FormGameTest, TheCaptionBarSpansTheClientWidth) {
  CreateGameWindow();
  const RECT client = ClientRectOf(GameHwnd());
  const RECT caption = m_game->ControlRect(L"topBg");
  EXPECT_EQ(caption, (RECT{0, 0, RectWidth(client), 32}));
}

TEST_F(FormGameTest, EachSizePostsOneDeferredLayout) {
  CreateGameWindow();
  PumpMessages();
  for (const WPARAM kind : {SIZE_RESTORED, SIZE_MAXIMIZED, SIZE_MINIMIZED}) {
    SendMessageW(GameHwnd(), WM_SIZE, kind, MAKELPARAM(800, 600));
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, GameHwnd(), WM_ACTIVATE, WM_ACTIVATE, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_EQ(TakePosted(GameHwnd(), WM_ACTIVATE), 0);
  }
}

TEST_F(FormGameTest, ASystemCommandPostsADeferredLayout) {
  CreateGameWindow();
  PumpMessages();
  // A command the system ignores: nothing moves or sizes, so only the command itself posts.
  constexpr WPARAM kUnusedCommand = 0xF200;
  SendMessageW(GameHwnd(), WM_SYSCOMMAND, kUnusedCommand, 0);
  EXPECT_EQ(TakePosted(GameHwnd(), WM_ACTIVATE), 1);
}

TEST_F(FormGameTest, MessagesThatRunTheLayout) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {"move", WM_MOVE, 0},
      {"size", WM_SIZE, SIZE_RESTORED},
      {"activation", WM_ACTIVATE, WA_ACTIVE},
      // Whatever the activation says.
      {"deactivation", WM_ACTIVATE, WA_INACTIVE},
  };
  CreateGameWindow();
  RegisterBrowser();
  PumpMessages();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplaceBrowser();
    SendMessageW(GameHwnd(), c.message, c.wParam, 0);
    EXPECT_EQ(ChildRectOf(m_hBrowser), ExpectedBrowserRect());
  }
}

TEST_F(FormGameTest, MaximiseAndRestoreFollowTheWindowsSize) {
  CreateGameWindow();
  RegisterBrowser();
  ASSERT_TRUE(ClickUntilZoomed(GameHwnd(), [&] { Click(L"maxbtn"); }));
  EXPECT_EQ(WindowRectOf(GameHwnd()), m_workArea);
  EXPECT_EQ(ChildRectOf(m_hBrowser), ExpectedBrowserRect());
  Click(L"restorebtn");
  EXPECT_TRUE(PumpUntil([&] { return !IsZoomed(GameHwnd()); }));
  EXPECT_EQ(WindowRectOf(GameHwnd()), GameWindowStartRect(m_workArea, TestRunDpi()));
  EXPECT_EQ(ChildRectOf(m_hBrowser), ExpectedBrowserRect());
}

TEST_F(FormGameTest, ASkinWithoutCaptionBarNeverLaysOutFromMessages) {
  CreateGameWindow(Skin::kWithoutCaptionBar);
  RegisterBrowser();
  PumpMessages();
  DisplaceBrowser();
  for (const UINT message : {WM_MOVE, WM_SIZE, WM_ACTIVATE})
    SendMessageW(GameHwnd(), message, 0, 0);
  PumpMessages();
  EXPECT_TRUE(BrowserIsDisplaced());
}

TEST_F(FormGameTest, CloseButtonAsksForTheLoginWindowBeforeClosing) {
  CreateGameWindow();
  Click(L"closebtn");
  // Posted, not yet handled, and the window still there: the close itself is posted after it.
  EXPECT_TRUE(IsWindow(GameHwnd()));
  EXPECT_FALSE(m_game->IsClosed());
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, m_login.Handle(), WM_SHOW_LOGIN, WM_SHOW_LOGIN, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(msg.lParam, 0);
  PumpMessages();
  EXPECT_TRUE(m_game->IsClosed());
  EXPECT_EQ(m_login.ShowLoginCount(), 1);
}

TEST_F(FormGameTest, OnAWorkAreaSmallerThanTheWindowTheCloseButtonIsOnScreenAndCloses) {
  UseWorkArea({0, 0, 1280, 680});
  CreateGameWindow();
  RegisterBrowser();
  PumpMessages();
  EXPECT_EQ(WindowRectOf(GameHwnd()), m_workArea);
  // The page gets the smaller viewport.
  EXPECT_EQ(ChildRectOf(m_hBrowser), (RECT{2, 32, 2 + 1277, 32 + 646}));
  RECT closeButton = m_game->ControlRect(L"closebtn");
  MapWindowPoints(GameHwnd(), HWND_DESKTOP, reinterpret_cast<POINT*>(&closeButton), 2);
  RECT onScreen{};
  IntersectRect(&onScreen, &closeButton, &m_workArea);
  EXPECT_EQ(onScreen, closeButton);
  Click(L"closebtn");
  PumpMessages();
  LetPageGo();
  PumpMessages();
  EXPECT_TRUE(m_game->IsClosed());
  EXPECT_EQ(m_login.ShowLoginCount(), 1);
}

TEST_F(FormGameTest, ClosingAsksThePageFirstAndClosesOnceItLetsGo) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"the close button", [this] { Click(L"closebtn"); }},
      {"Alt+F4", [this] { SendMessageW(GameHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"the taskbar's close", [this] { PostMessageW(GameHwnd(), WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    LoginRecorder login;
    CreateGameWindow();
    m_game->m_hLoginWnd = login.Handle();
    RegisterBrowser();
    c.second();
    PumpMessages();
    // The page is asking, or has said stay: the game goes on as it was.
    EXPECT_EQ(m_browser->Host().closeRequests, 1);
    EXPECT_TRUE(IsWindowVisible(GameHwnd()));
    EXPECT_EQ(login.ShowLoginCount(), 0);
    LetPageGo();
    PumpMessages();
    EXPECT_TRUE(m_game->IsClosed());
    EXPECT_EQ(login.ShowLoginCount(), 1);
    EXPECT_EQ(m_browser->Host().closeRequests, 1) << "asked once";
    m_game.reset();
  }
}

TEST_F(FormGameTest, EveryWayOfClosingBringsTheLoginWindowBackOnce) {
  struct Case {
    const char* name;
    void (*close)(HWND);
  };
  const Case cases[] = {
      {"Alt+F4 and the system menu", [](HWND w) { SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"the taskbar's close", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
      {"destroyed by the program", [](HWND w) { DestroyWindow(w); }},
      {"signed out by the portal", [](HWND w) { PostMessageW(w, WM_SIGNED_OUT, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoginRecorder login;
    CreateGameWindow();
    m_game->m_hLoginWnd = login.Handle();
    c.close(GameHwnd());
    PumpMessages();
    EXPECT_TRUE(m_game->IsClosed());
    EXPECT_EQ(login.ShowLoginCount(), 1);
    m_game.reset();
  }
}

// The window's own registrations. Hotkeys belong to the whole Wine session and tests run in
// parallel processes, so the test gives its window combinations that nothing else uses. (Keystrokes
// are not injected: they would reach whichever window of another test has the focus.)
TEST_F(FormGameTest, AHotkeyHeldElsewhereIsSkippedAndTheRestAreFreedOnClose) {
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
