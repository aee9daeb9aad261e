#include <windows.h>
#include <psapi.h>

#include <malloc.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/client_messages.h"
#include "ui/tests/login_window_fixture.h"

namespace {

// The client's top-level game windows: class "XMLWnd", caption "Velmora", owned by the login
// window.
struct GameWindowSearch {
  HWND hLogin;
  int count;
};

BOOL CALLBACK CountGameWindow(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<GameWindowSearch*>(lParam);
  wchar_t caption[32] = {};
  GetWindowTextW(hWnd, caption, 32);
  if (GetWindow(hWnd, GW_OWNER) == search->hLogin && std::wstring(caption) == L"Velmora") {
    ++search->count;
  }
  return TRUE;
}

int CountGameWindows(HWND hLogin) {
  GameWindowSearch search{hLogin, 0};
  EnumWindows(CountGameWindow, reinterpret_cast<LPARAM>(&search));
  return search.count;
}

// Sends WM_ENTER_GAME from a thread of its own, as the engine's UI thread does, while this thread
// keeps running its messages; returns once the send has returned.
void SendEnterGameFromEngineThread(HWND hLogin, const std::wstring& url) {
  std::atomic<bool> sent{false};
  std::thread engineThread([&] {
    std::wstring local = url;  // lives only until the send returns, as in the client handler
    SendMessageW(hLogin, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(local.c_str()));
    local.assign(local.size(), L'#');
    sent = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return sent.load(); }));
  engineThread.join();
}

TEST_F(LoginWindowTest, StartsCentredWithTheLoginBrowserBesideIt) {
  const RECT login = WindowRectOf(m_hLogin);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_NEAR((login.left + login.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((login.top + login.bottom) / 2, (work.top + work.bottom) / 2, 1);

  const HWND hBrowser = LoginBrowser();
  ASSERT_NE(hBrowser, nullptr);
  EXPECT_TRUE(IsWindowVisible(hBrowser));
  EXPECT_EQ(GetWindow(hBrowser, GW_OWNER), m_hLogin);
  EXPECT_EQ(GetWindowLongW(hBrowser, GWL_STYLE) & WS_CHILD, 0);
  const RECT browser = WindowRectOf(hBrowser);
  EXPECT_EQ(browser.left, login.left + 490);
  EXPECT_EQ(browser.top, login.top + 215);
}

TEST_F(LoginWindowTest, TheLoginBrowserFollowsEveryMove) {
  // The login window may go partly off the screen; the browser beside it stays on it here, since a
  // window manager keeps a framed window's caption on the screen, which Windows does not.
  const POINT places[] = {{200, 100}, {-300, -150}, {-480, -200}, {0, 0}};
  for (const POINT& place : places) {
    SetWindowPos(m_hLogin, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpPending();
    // The window manager answers each move a moment later.
    PumpUntil([&] {
      return WindowRectOf(LoginBrowser()).left == WindowRectOf(m_hLogin).left + 490 &&
             WindowRectOf(LoginBrowser()).top == WindowRectOf(m_hLogin).top + 215;
    });
    const RECT login = WindowRectOf(m_hLogin);
    const RECT browser = WindowRectOf(LoginBrowser());
    EXPECT_EQ(browser.left, login.left + 490) << place.x << "," << place.y;
    EXPECT_EQ(browser.top, login.top + 215) << place.x << "," << place.y;
  }
}

TEST_F(LoginWindowTest, FollowLoginWindowTakesNegativeCoordinatesAndKeepsTheSize) {
  const RECT before = WindowRectOf(LoginBrowser());
  m_login->GetLoginBrowserForTesting()->FollowLoginWindow(-1000, -500, 96);
  const RECT after = WindowRectOf(LoginBrowser());
  EXPECT_EQ(after.left, -510);
  EXPECT_EQ(after.top, -285);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(LoginWindowTest, TheLoginBrowserAnswersEveryKeyboardMessageWithZero) {
  const HWND hBrowser = LoginBrowser();
  for (UINT message = WM_KEYDOWN; message <= WM_UNICHAR; ++message) {
    const WPARAM key = message == WM_UNICHAR ? UNICODE_NOCHAR : VK_RETURN;
    EXPECT_EQ(SendMessageW(hBrowser, message, key, 0), 0) << message;
  }
  const RECT browser = WindowRectOf(hBrowser);
  EXPECT_NE(
      SendMessageW(hBrowser, WM_NCHITTEST, 0, MAKELPARAM(browser.left + 100, browser.top + 100)), 0)
      << "other messages keep the toolkit's answer";
}

TEST_F(LoginWindowTest, EnteringTheGameFromTheEngineThreadOpensOneGameWindow) {
  SendEnterGameFromEngineThread(m_hLogin, L"http://g.example/play?client=2");
  EXPECT_FALSE(IsWindowVisible(m_hLogin));
  EXPECT_FALSE(IsWindowVisible(LoginBrowser()));
  // The login page is let go while the game is played: nothing of the portal runs twice.
  EXPECT_EQ(m_loginPage->Host().closeRequests, 1);
  EXPECT_EQ(g_simpleHandler->GetFirstBrowser(), nullptr);
  CDuiFormGame* game = m_login->GetGameWindowForTesting();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(IsWindowVisible(Game()));
  EXPECT_EQ(game->m_hLoginWnd, m_hLogin);
  EXPECT_EQ(GetWindow(Game(), GW_OWNER), m_hLogin);

  // Again and again while in game, as a storm of markers brings it: the game window stays the one
  // it was.
  for (int i = 0; i < 20; ++i)
    SendEnterGameFromEngineThread(m_hLogin, L"http://g.example/o?client=3");
  EXPECT_FALSE(IsWindowVisible(m_hLogin));
  EXPECT_FALSE(IsWindowVisible(LoginBrowser()));
  EXPECT_EQ(m_loginPage->Host().closeRequests, 1);
  EXPECT_EQ(m_login->GetGameWindowForTesting(), game);
  EXPECT_EQ(CountGameWindows(m_hLogin), 1);
}

TEST_F(LoginWindowTest, WithoutALoginPageBrowserTheGameStillOpens) {
  g_simpleHandler->OnBeforeClose(m_loginPage.get());
  SendMessageW(m_hLogin, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(L""));
  EXPECT_EQ(m_loginPage->Host().closeRequests, 0);
  ASSERT_NE(m_login->GetGameWindowForTesting(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Game()));
}

TEST_F(LoginWindowTest, ShowLoginWithoutAGameWindowShowsThePairAgain) {
  ShowWindow(m_hLogin, SW_HIDE);
  ShowWindow(LoginBrowser(), SW_HIDE);
  for (int repeat = 0; repeat < 2; ++repeat) {
    PostMessageW(m_hLogin, WM_SHOW_LOGIN, 0, 0);
    PumpPending();
    EXPECT_TRUE(IsWindowVisible(m_hLogin));
    EXPECT_TRUE(IsWindowVisible(LoginBrowser()));
    EXPECT_EQ(m_login->GetGameWindowForTesting(), nullptr);
    EXPECT_EQ(m_login->GetDroppedGameWindowCountForTesting(), 0u);
  }
}

TEST_F(LoginWindowTest, LeavingTheGameShowsThePairAndDropsTheGameWindow) {
  SendMessageW(m_hLogin, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(L"http://g/?client=2"));
  const HWND hGame = Game();
  ASSERT_NE(hGame, nullptr);

  // Alt+F4 on the game window: it closes and brings the login pair back.
  PostMessageW(hGame, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(m_hLogin) && !IsWindow(hGame); }));
  PumpPending();
  EXPECT_TRUE(IsWindowVisible(LoginBrowser()));
  EXPECT_EQ(m_login->GetGameWindowForTesting(), nullptr);

  // A late, repeated WM_SHOW_LOGIN changes nothing and frees what has closed.
  PostMessageW(m_hLogin, WM_SHOW_LOGIN, 0, 0);
  PumpPending();
  EXPECT_EQ(m_login->GetDroppedGameWindowCountForTesting(), 0u);

  RegisterReopenedLoginPage();
  ClickLoginPage();
  SendMessageW(m_hLogin, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(L"http://g/?client=2"));
  ASSERT_NE(Game(), nullptr) << "the next entry opens a new game window";
  EXPECT_EQ(CountGameWindows(m_hLogin), 1);
}

TEST_F(LoginWindowTest, BackFromTheGameAGameAddressWithoutThePlayersDoingIsOfferedWithPlay) {
  SendMessageW(m_hLogin, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(L"http://g/?client=2"));
  ASSERT_NE(Game(), nullptr) << "at start a remembered session goes straight in";
  const HWND hGame = Game();
  PostMessageW(hGame, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(m_hLogin) && !IsWindow(hGame); }));

  // The reloaded login page sends the signed-in player on to the game by itself.
  CefRefPtr<FakeBrowserForTesting> page = RegisterReopenedLoginPage();
  SendEnterGameFromEngineThread(m_hLogin, L"http://g/play?client=3");
  EXPECT_EQ(Game(), nullptr);
  EXPECT_TRUE(IsWindowVisible(m_hLogin));
  EXPECT_TRUE(IsWindowVisible(LoginBrowser()));
  EXPECT_EQ(page->Host().noticeText, L"You are signed in.");
  EXPECT_EQ(page->Host().noticeButton, L"Play");
  EXPECT_EQ(page->Host().closeRequests, 0);

  // Play: the player clicks the notice, whose task loads the game address in the login page.
  ClickLoginPage();
  ASSERT_NE(page->Host().noticeClick, nullptr);
  page->Host().noticeClick->Execute();
  EXPECT_EQ(page->Frame().urlLoads, std::vector<std::wstring>{L"http://g/play?client=3"});
  // That navigation announces the game again, now after the player's click.
  SendEnterGameFromEngineThread(m_hLogin, L"http://g/play?client=3");
  ASSERT_NE(Game(), nullptr);
  EXPECT_FALSE(IsWindowVisible(m_hLogin));
  EXPECT_EQ(page->Host().closeRequests, 1);
}

struct Footprint {
  DWORD handles = 0, gdiObjects = 0, userObjects = 0, windows = 0;
  SIZE_T privateBytes = 0, heapBytes = 0;
};

// Wine reports no handle, GDI or USER counts, so the C runtime's heap in use and this process's
// windows are counted as well.
SIZE_T HeapBytesInUse() {
  const HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  SIZE_T inUse = 0;
  PROCESS_HEAP_ENTRY entry{};
  HeapLock(heap);
  while (HeapWalk(heap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) inUse += entry.cbData;
  }
  HeapUnlock(heap);
  return inUse;
}

BOOL CALLBACK CountOwnWindow(HWND hWnd, LPARAM lParam) {
  DWORD processId = 0;
  GetWindowThreadProcessId(hWnd, &processId);
  if (processId == GetCurrentProcessId()) {
    ++*reinterpret_cast<DWORD*>(lParam);
    EnumChildWindows(hWnd, CountOwnWindow, lParam);
  }
  return TRUE;
}

Footprint MeasureFootprint() {
  Footprint f;
  GetProcessHandleCount(GetCurrentProcess(), &f.handles);
  f.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  f.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof(counters));
  f.privateBytes = counters.PrivateUsage;
  f.heapBytes = HeapBytesInUse();
  EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&f.windows));
  return f;
}

TEST_F(LoginWindowTest, AHundredRoundsInAndOutOfTheGameLeaveNothingBehind) {
  auto playRound = [&] {
    ClickLoginPage();
    SendMessageW(m_hLogin, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(L"http://g/?client=2"));
    const HWND hGame = Game();
    ASSERT_NE(hGame, nullptr);
    PostMessageW(hGame, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(m_hLogin) && !IsWindow(hGame); }));
    PumpPending();
  };
  // A round that fails leaves the windows in a state every later round would wait out.
  for (int round = 0; round < 10; ++round) {
    ASSERT_NO_FATAL_FAILURE(playRound()) << "round " << round;
  }
  const Footprint warm = MeasureFootprint();
  for (int round = 10; round < 110; ++round) {
    ASSERT_NO_FATAL_FAILURE(playRound()) << "round " << round;
  }
  const Footprint after = MeasureFootprint();

  EXPECT_LE(m_login->GetDroppedGameWindowCountForTesting(), 1u);
  EXPECT_LE(after.handles, warm.handles + 4);
  EXPECT_LE(after.gdiObjects, warm.gdiObjects + 4);
  EXPECT_LE(after.userObjects, warm.userObjects + 4);
  // A game window object with its control tree and handler weighs tens of kilobytes: a hundred
  // kept would show well above this margin.
  EXPECT_LE(after.privateBytes, warm.privateBytes + 1024 * 1024);
  EXPECT_LE(after.heapBytes, warm.heapBytes + 64 * 1024);
  EXPECT_LE(after.windows, warm.windows);
  std::printf(
      "footprint after 10 and 110 rounds: handles %lu/%lu, GDI %lu/%lu, USER %lu/%lu, "
      "windows %lu/%lu, private %lu/%lu KiB, heap in use %lu/%lu KiB\n",
      warm.handles, after.handles, warm.gdiObjects, after.gdiObjects, warm.userObjects,
      after.userObjects, warm.windows, after.windows,
      static_cast<unsigned long>(warm.privateBytes / 1024),
      static_cast<unsigned long>(after.privateBytes / 1024),
      static_cast<unsigned long>(warm.heapBytes / 1024),
      static_cast<unsigned long>(after.heapBytes / 1024));
}

TEST_F(LoginWindowTest, TheCloseButtonShutsTheEngineDownOnceAndEndsTheLoopWithZero) {
  m_login->ClickControl(L"closebtn");
  m_login->ShowModal();
  EXPECT_EQ(g_engineShutdowns, 1);
  EXPECT_EQ(g_windowsShownAtShutdown, 0) << "the windows go before the engine's end";
  EXPECT_TRUE(IsEngineShutDown());
  EXPECT_FALSE(IsWindow(m_hLogin));
  MSG quit;
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 0u);

  ShutdownEngineOnce();  // what the entry point does after the loop
  EXPECT_EQ(g_engineShutdowns, 1);
  EXPECT_EQ(m_loginPage->Host().closeRequests, 1) << "the login browser is closed first";
}

TEST_F(LoginWindowTest, OtherControlsAndOtherClosesLeaveTheEngineToTheEntryPoint) {
  m_login->ClickControl(L"other");
  PumpPending();
  EXPECT_TRUE(IsWindow(m_hLogin));
  EXPECT_EQ(g_engineShutdowns, 0);

  PostMessageW(m_hLogin, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4, the system menu, the taskbar
  m_login->ShowModal();
  EXPECT_FALSE(IsWindow(m_hLogin));
  EXPECT_EQ(g_engineShutdowns, 0);
  ShutdownEngineOnce();
  ShutdownEngineOnce();
  EXPECT_EQ(g_engineShutdowns, 1);
}

}  // namespace
