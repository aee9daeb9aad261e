#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>

#include "include/cef_base.h"
#include "ui/game_hotkeys.h"
#include "ui/game_window_mode.h"
#include "ui/tray_icon.h"
#include "ui/xml_wnd.h"

class CDuiFormFullScreen;
class SimpleHandler;

// The window in which the game is played: the game page in a browser below a skinned caption bar,
// windowed, full screen or hidden by the boss key (GameWindowMode). The mode is the window's one
// value: SetMode alone changes it, and applies the look that LookOf derives from it; the layout
// only places the caption bar and the browser within the frame that the mode has set.
//
// Main thread only. The browser is created asynchronously: the engine registers it in this
// window's own handler on its UI thread, which then posts WM_BROWSER_REGISTERED here so that the
// browser is laid out at once; the window reads that registry from the main thread. WM_SIGNED_OUT
// from the same handler closes the window.
//
// Lifetime: the login window owns the object and frees it once the native window is gone
// (IsClosed). However the window closes, it posts WM_SHOW_LOGIN to m_hLoginWnd exactly once.
class CDuiFormGame : public CXMLWnd {
 public:
  CDuiFormGame();
  ~CDuiFormGame() override;

  // Creates the native window, and with it the browser for `url`, and shows it at its start
  // position. Does not wait for the engine.
  void CreateGameWindow(HWND hParent, std::wstring url);

  // True once the native window has been destroyed; the object may then be deleted.
  [[nodiscard]] bool IsClosed() const noexcept { return m_bClosed; }

  // The login window, set by it right after CreateGameWindow: the receiver of WM_SHOW_LOGIN.
  HWND m_hLoginWnd = nullptr;

  // Test seams.
  [[nodiscard]] CefRefPtr<SimpleHandler> GetHandlerForTesting() const;
  void SetTrayNotifyFunctionForTesting(TrayIcon::NotifyFunction notify) noexcept {
    m_trayIcon.SetNotifyFunctionForTesting(notify);
  }
  // Before CreateGameWindow: the combinations to register instead of the game's own.
  void SetHotkeysForTesting(std::span<const HotkeyBinding> bindings) noexcept {
    m_hotkeyBindings = bindings;
  }
  [[nodiscard]] bool HoldsHotkeyForTesting(int id) const noexcept {
    return m_hotkeys.IsRegistered(id);
  }
  [[nodiscard]] CDuiFormFullScreen* GetFullScreenBarForTesting() const noexcept {
    return m_pFullScreenBar.get();
  }
  [[nodiscard]] GameWindowMode GetModeForTesting() const noexcept { return m_mode; }

 protected:
  DUI_DECLARE_MESSAGE_MAP()

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  void CreateGameBrowser();
  void InitWindowPos();
  void UpdateBrowserLayout();
  void PlaceCaptionBar(const RECT& client);
  [[nodiscard]] HWND BrowserWindow() const;
  // Messages lay the window out only once InitWindow has found the caption bar, and never for a
  // skin without one.
  [[nodiscard]] bool CanLayOut() const noexcept;
  void PostDeferredLayout();
  // True while the page still has to be asked: the engine is asked to close its browser.
  [[nodiscard]] bool AskPageBeforeClosing();
  void AnnounceLeavingGame();
  void OnNativeWindowDestroyed();

  // The mode and its look (form_game_mode.cpp).
  void SetMode(GameWindowMode mode);
  // The look of the mode now, minimised or not as Windows has it.
  [[nodiscard]] GameWindowLook Look() const;
  [[nodiscard]] bool IsFullScreen() const noexcept { return m_mode == GameWindowMode::kFullScreen; }
  void EnterFullScreen();
  void ExitFullScreen();
  void HideToTray();
  void RestoreFromTray();
  void ToggleBossKey();
  void OnTrayNotify(LPARAM mouseMessage);
  void OnTaskbarCreated();
  // Another start of the client while this one runs: a hidden game comes back as from its icon.
  void OnSecondStart();
  void OnHotkey(WPARAM id);
  // While full screen, a coming move or size of the window is bent back onto the screen.
  void KeepFullScreenFrame(WINDOWPOS& pos) const;
  // The parts of a look, each applied by SetMode when it changes.
  void ApplyFrame(const GameWindowLook& look);
  void ApplyVisibility(bool wasShown, bool shown);
  void OpenFullScreenBar();
  void CloseFullScreenBar();
  [[nodiscard]] bool AddTrayIcon();
  [[nodiscard]] bool RemoveTrayIcon();
  // Tells the browser whether the player can see the game, so that it asks for no frames while
  // the window is minimised or hidden by the boss key.
  void SetBrowserHidden(bool hidden);

  std::wstring m_strUrl;
  GameWindowMode m_mode = GameWindowMode::kWindowed;
  // The placement to go back to from full screen, saved on the way in: position, size and whether
  // maximised.
  WINDOWPLACEMENT m_wpBeforeFullScreen{};
  // Opened on the way into full screen, closed on the way out.
  std::unique_ptr<CDuiFormFullScreen> m_pFullScreenBar;
  // Added on the way into the tray, deleted on the way out.
  TrayIcon m_trayIcon;
  bool m_bBrowserHidden = false;  // as last told to the browser
  CefRefPtr<SimpleHandler> m_handler;
  // Owned by the paint manager's control tree; null when the skin has no "topBg".
  DuiLib::CControlUI* m_pTopBg = nullptr;
  std::span<const HotkeyBinding> m_hotkeyBindings = kGameHotkeys;
  HotkeyRegistrations m_hotkeys;
  bool m_bLeavingAnnounced = false;
  bool m_bClosed = false;
};
