#pragma once

// A real game window under Wine, with a test-double browser: its host window is a real child of
// the game window, created where the engine creates the browser's window, and the test decides
// when the browser is registered. A recorder stands in for the login window, and a recording shell
// for the notification area.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "browser/simple_handler.h"
#include "browser/tests/fake_engine_objects.h"
#include "base/client_messages.h"
#include "ui/form_game.h"
#include "ui/full_screen_bar.h"
#include "ui/game_geometry.h"
#include "ui/game_hotkeys.h"
#include "window_test_support.h"

// Opens the toolkit's protected parts that a test needs to press a button.
class TestableFormGame : public CDuiFormGame {
 public:
  [[nodiscard]] RECT ControlRect(LPCTSTR name) const;
};

// Presses and releases the left button over a control, as the mouse would.
void ClickAt(HWND window, const RECT& controlRect);

// Maximises `window` with `click` as a player does, on a window already on screen: a window
// manager maps a window that was maximised before it took it over at its normal size, and nothing
// tells the program when that happens. So it puts the window back and clicks again until the
// window stays maximised.
bool ClickUntilZoomed(HWND window, const std::function<void()>& click);

// The number of posted messages of one kind waiting for `window`; takes them out of the queue.
[[nodiscard]] int TakePosted(HWND window, UINT message);

[[nodiscard]] RECT WindowRectOf(HWND window);
// A child window's rectangle in its parent's client coordinates.
[[nodiscard]] RECT ChildRectOf(HWND child);
[[nodiscard]] RECT ClientRectOf(HWND window);

// Stands in for the login window: counts the WM_SHOW_LOGIN it receives.
class LoginRecorder {
 public:
  LoginRecorder();
  ~LoginRecorder();
  LoginRecorder(const LoginRecorder&) = delete;
  LoginRecorder& operator=(const LoginRecorder&) = delete;
  [[nodiscard]] HWND Handle() const { return m_hWnd; }
  [[nodiscard]] int ShowLoginCount() const { return m_nShowLogin; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_hWnd = nullptr;
  int m_nShowLogin = 0;
};

// The notification area as the game window sees it through its seam. One instance at a time.
class RecordingShell {
 public:
  RecordingShell();
  ~RecordingShell();
  RecordingShell(const RecordingShell&) = delete;
  RecordingShell& operator=(const RecordingShell&) = delete;

  static BOOL WINAPI Notify(DWORD message, PNOTIFYICONDATAW data);

  struct Call {
    DWORD message;
    NOTIFYICONDATAW data;
  };
  std::vector<Call> calls;
  bool refuseAdd = false;
  // Icons present, by window and id.
  std::set<std::pair<HWND, UINT>> icons;

  [[nodiscard]] int CountOf(DWORD message) const;
  // Explorer restarting: every icon is lost.
  void LoseAllIcons() { icons.clear(); }

 private:
  static RecordingShell* s_current;
};

// The game window on the test skins, created as the login window creates it.
class GameWindowTest : public testing::Test {
 public:
  enum class Skin { kShipped, kWithoutCaptionBar };

 protected:
  static constexpr const wchar_t* kGameUrl = L"http://portal.test/game/?client=2";

  void SetUp() override;
  void TearDown() override;

  // Creates the game window as the login window does, on the skins the program ships or on a
  // test skin.
  void CreateGameWindow(Skin skin = Skin::kShipped);
  // A smaller work area for this test process, as Windows reports it to the window; put back at
  // tear-down.
  void UseWorkArea(const RECT& workArea);
  // Registers the test-double browser as the engine would once it is up.
  void RegisterBrowser();
  // What the engine does once the page has let the registered browser go (its leave-page question
  // answered, or no question): DoClose, then WM_CLOSE to the window around it.
  void LetPageGo();
  // What the window told the registered browser's host through WasHidden.
  [[nodiscard]] const std::vector<bool>& HiddenCalls() const {
    return m_browser->Host().hiddenCalls;
  }
  // Moves the browser's window somewhere the layout never puts it, to see whether a layout runs.
  void DisplaceBrowser();
  [[nodiscard]] bool BrowserIsDisplaced() const;
  [[nodiscard]] RECT ExpectedBrowserRect() const;

  void Click(LPCTSTR controlName);
  // The shell passing on a mouse message over the icon.
  void TrayNotify(UINT mouseMessage);
  [[nodiscard]] bool IconShown() const {
    return m_shell.icons.count({GameHwnd(), TrayIcon::kIconId}) == 1;
  }
  [[nodiscard]] HWND GameHwnd() const { return m_game->GetHWND(); }
  [[nodiscard]] LONG GameStyle() const { return GetWindowLongW(GameHwnd(), GWL_STYLE); }
  [[nodiscard]] CDuiFormFullScreen* Bar() const { return m_game->GetFullScreenBarForTesting(); }
  [[nodiscard]] HWND BarHwnd() const { return Bar() ? Bar()->GetHWND() : nullptr; }
  [[nodiscard]] GameWindowMode CurrentMode() const { return m_game->GetModeForTesting(); }

  // The hotkeys the window registers: the game's own unless a test sets others.
  std::span<const HotkeyBinding> m_hotkeys = kGameHotkeys;
  LoginRecorder m_login;
  RecordingShell m_shell;
  std::unique_ptr<TestableFormGame> m_game;
  HWND m_hBrowser = nullptr;
  CefRefPtr<FakeBrowserForTesting> m_browser;
  RECT m_workArea{};
  // The primary screen, which full screen covers.
  RECT m_screen{};

 private:
  RECT m_systemWorkArea{};
};

// The game window with its browser registered and laid out.
class GameWindowWithBrowserTest : public GameWindowTest {
 protected:
  void SetUp() override;
};
