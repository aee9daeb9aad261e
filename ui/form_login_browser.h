#pragma once

#include <windows.h>

#include "ui/xml_wnd.h"

// The login browser window: the portal's login page in a browser of g_simpleHandler, in a top-level
// window of its own that the login window owns, places beside itself, hides and shows. Main thread.
// The browser is created once, asynchronously, and reached through g_simpleHandler's registry.
class CDuiFormLoginBrowser : public CXMLWnd {
 public:
  CDuiFormLoginBrowser();

  // Puts the window's top-left corner beside the login window whose window rectangle starts at
  // (left, top); size, Z order and activation stay as they are.
  void FollowLoginWindow(int left, int top);

 protected:
  DUI_DECLARE_MESSAGE_MAP()

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
