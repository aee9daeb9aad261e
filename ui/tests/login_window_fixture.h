#pragma once

// Real login windows under Wine for the tests: the toolkit pointed at small skin fixtures, a fake
// login page browser registered with g_simpleHandler, and a counter in place of the engine's
// shutdown.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UIlib.h"
#include "browser/main_window.h"
#include "browser/simple_handler.h"
#include "browser/tests/fake_engine_objects.h"
#include "ui/engine_shutdown.h"
#include "ui/form_game.h"
#include "ui/form_login.h"
#include "ui/form_login_browser.h"

// The login window with a way to reach its controls.
class TestFormLogin : public CDuiFormLogin {
 public:
  DuiLib::CPaintManagerUI& PaintManager() { return m_PaintManager; }
  // Presses and releases the mouse over the named control, as a player's click would.
  void ClickControl(const wchar_t* name) {
    DuiLib::CControlUI* control = m_PaintManager.FindControl(name);
    ASSERT_NE(control, nullptr) << "no control " << name;
    const RECT& pos = control->GetPos();
    const LPARAM at = MAKELPARAM((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2);
    ::PostMessageW(GetHWND(), WM_MOUSEMOVE, 0, at);
    ::PostMessageW(GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(GetHWND(), WM_LBUTTONUP, 0, at);
  }
};

inline int g_engineShutdowns = 0;
// How many of this thread's top-level windows were on screen when the engine was shut down.
inline int g_windowsShownAtShutdown = 0;

inline BOOL CALLBACK CountShownWindow(HWND hWnd, LPARAM count) {
  if (IsWindowVisible(hWnd)) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

inline int ShownWindowsOfThisThread() {
  int shown = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountShownWindow, reinterpret_cast<LPARAM>(&shown));
  return shown;
}

// As the toolkit's modal loop does: the windows' pre-message filters first.
inline void DispatchThroughTheToolkit(const MSG& msg) {
  if (DuiLib::CPaintManagerUI::TranslateMessage(&msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

// Runs the thread's messages until `done` holds; false if it never does within a generous bound.
inline bool PumpUntil(const std::function<bool()>& done, DWORD boundMs = 10000) {
  const ULONGLONG giveUp = GetTickCount64() + boundMs;
  while (!done()) {
    if (GetTickCount64() > giveUp) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return done();
      }
      DispatchThroughTheToolkit(msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// Runs the messages already queued, and those they post in turn.
inline void PumpPending() {
  MSG msg;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchThroughTheToolkit(msg);
  }
}

inline RECT WindowRectOf(HWND hWnd) {
  RECT rc{};
  GetWindowRect(hWnd, &rc);
  return rc;
}

class LoginWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    DuiLib::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    std::wstring skins = L"Z:" VELMORA_LOGIN_TEST_SKINS;
    for (wchar_t& c : skins) c = c == L'/' ? L'\\' : c;
    DuiLib::CPaintManagerUI::SetResourcePath(skins.c_str());
  }

  void SetUp() override {
    g_engineShutdowns = 0;
    SetEngineShutdownForTesting([] {
      ++g_engineShutdowns;
      g_windowsShownAtShutdown = ShownWindowsOfThisThread();
    });
    m_loginPage = new FakeBrowserForTesting(1);
    g_simpleHandler->OnAfterCreated(m_loginPage.get());
    m_login = std::make_unique<TestFormLogin>();
    m_hLogin = m_login->Create(nullptr, L"Velmora", WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    ASSERT_NE(m_hLogin, nullptr);
    g_hMainWnd = m_hLogin;
    PumpPending();
  }

  void TearDown() override {
    if (IsWindow(m_hLogin)) DestroyWindow(m_hLogin);
    PumpPending();
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    m_login.reset();
    g_hMainWnd = nullptr;
    g_simpleHandler->CloseAllBrowsers(true);  // whatever login page a test left registered
    SetEngineShutdownForTesting(nullptr);
  }

  HWND LoginBrowser() const { return m_login->GetLoginBrowserForTesting()->GetHWND(); }

  // What the engine does once the login window has asked for the login page again: a new browser,
  // with its own child window in the login browser window, comes up in g_simpleHandler's registry.
  CefRefPtr<FakeBrowserForTesting> RegisterReopenedLoginPage() {
    m_pageWindow = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 600, 380,
                                   LoginBrowser(), nullptr, nullptr, nullptr);
    CefRefPtr<FakeBrowserForTesting> page = new FakeBrowserForTesting(2, m_pageWindow);
    g_simpleHandler->OnAfterCreated(page.get());
    return page;
  }

  // A player's click on the login page, through the thread's queue as real input comes.
  void ClickLoginPage() {
    const HWND target = m_pageWindow ? m_pageWindow : LoginBrowser();
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
    PumpPending();
  }
  HWND Game() const {
    CDuiFormGame* game = m_login->GetGameWindowForTesting();
    return game != nullptr ? game->GetHWND() : nullptr;
  }

  std::unique_ptr<TestFormLogin> m_login;
  HWND m_hLogin = nullptr;
  CefRefPtr<FakeBrowserForTesting> m_loginPage;
  HWND m_pageWindow = nullptr;  // the reopened login page's window
};
