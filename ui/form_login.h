#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/show_watch.h"
#include "ui/xml_wnd.h"

class CDuiFormGame;
class CDuiFormLoginBrowser;

// The login window, the program's main window and the hub of entering and leaving the game. It
// keeps the login browser window beside itself; on WM_ENTER_GAME it hides both, lets the login page
// go and opens the game window; on WM_SHOW_LOGIN it shows both again with the login page loaded
// afresh; its "closebtn" ends the run. Once the player has come back from a game, a game address
// that the login page reaches without the player's doing is offered with a Play button instead of
// entered.
//
// Main thread only. WM_ENTER_GAME is sent from the engine's UI thread, which waits until it has
// been handled: the handler copies the URL at once and makes no engine call that would wait for
// that thread.
//
// Ownership: the login window frees the login browser object when it is itself deleted, and each
// game window object once it has dropped it (WM_SHOW_LOGIN) and the game window's native window is
// gone. A dropped game window usually closes just after it posts WM_SHOW_LOGIN, so it is freed on
// the next WM_SHOW_LOGIN or WM_ENTER_GAME, or at the end.
class CDuiFormLogin : public CXMLWnd {
 public:
  CDuiFormLogin();
  ~CDuiFormLogin() override;

  // What tests need to see of the state: the game window in use (null when none) and how many
  // dropped game windows still wait to be freed.
  [[nodiscard]] CDuiFormGame* GetGameWindowForTesting() const noexcept { return m_pGameWnd.get(); }
  [[nodiscard]] size_t GetDroppedGameWindowCountForTesting() const noexcept {
    return m_droppedGameWnds.size();
  }
  [[nodiscard]] CDuiFormLoginBrowser* GetLoginBrowserForTesting() const noexcept {
    return m_pLoginBrowser.get();
  }

 protected:
  DUI_DECLARE_MESSAGE_MAP()

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;

 private:
  void FollowMove();
  void ShowLogin();
  void EnterGame(const wchar_t* url);
  [[nodiscard]] bool AsksBeforeEntering() const noexcept;
  // `watch` hears what opening it does, and whether it showed.
  void OpenGameWindow(const std::wstring& url, velmora::ShowWatch& watch);
  void FreeClosedGameWindows();
  void EndRun();
  void ReadGameSkinsAhead();

  std::unique_ptr<CDuiFormLoginBrowser> m_pLoginBrowser;
  // The game window in use; null when there is none.
  std::unique_ptr<CDuiFormGame> m_pGameWnd;
  // Game windows dropped by WM_SHOW_LOGIN whose native window may still be closing.
  std::vector<std::unique_ptr<CDuiFormGame>> m_droppedGameWnds;
  // A game window has closed since the run began.
  bool m_bBackFromGame = false;
  // The game window's skins, read while the login screen is up; done with once the game opens.
  std::unique_ptr<DuiLib::CSkinReadAhead> m_gameSkinsReadAhead;
};
