#pragma once

#include <windows.h>

#include <string>

#include "ui/xml_wnd.h"

// The login browser window: the portal's login page in a browser of g_simpleHandler, in a top-level
// window of its own that the login window owns, places beside itself, hides and shows. Main thread.
//
// The page lives only while the login window may show it: it is opened with the window and again
// each time the login window comes back from the game, and closed while the game is played, so
// that nothing of the portal runs twice and its renderer can end. Each opening creates a browser
// asynchronously; it is reached through g_simpleHandler's registry once the engine reports it.
class CDuiFormLoginBrowser : public CXMLWnd {
 public:
  CDuiFormLoginBrowser();

  // Puts the window's top-left corner beside the login window whose window rectangle starts at
  // (left, top), at that window's DPI; size, Z order and activation stay as they are.
  void FollowLoginWindow(int left, int top, UINT dpi);

  // Loads the login page afresh, with the loading sweep until its first frame; nothing while it is
  // open already.
  void OpenLoginPage();
  // Lets the login page go: its browser closes at once and is handed out no more.
  void CloseLoginPage();
  // Whether the player has clicked or pressed a key in this window since the page was opened.
  [[nodiscard]] bool PlayerActedSinceOpened() const noexcept { return m_bPlayerActed; }
  // In place of the page: "You are signed in." with a Play button that loads `gameUrl` in the
  // login page's browser, where it enters the game like any navigation of the player's.
  void OfferToPlay(const std::wstring& gameUrl);

 protected:
  DUI_DECLARE_MESSAGE_MAP()

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // Sees the messages of the browser's own child window too, before they reach it.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

 private:
  // On a monitor of another DPI: the page at its size there.
  void FitLoginPageToDpi();

  bool m_bPageOpen = false;
  bool m_bPlayerActed = false;
};
