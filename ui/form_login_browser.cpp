#include "ui/form_login_browser.h"

#include "base/log.h"
#include "browser/simple_handler.h"
#include "include/cef_browser.h"
#include "ui/login_geometry.h"
#include "ui/login_page_url.h"
#include "ui/skin_files.h"

DUI_BEGIN_MESSAGE_MAP(CDuiFormLoginBrowser, DuiLib::CNotifyPump)
DUI_ON_MSGTYPE(DuiLib::DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

CDuiFormLoginBrowser::CDuiFormLoginBrowser() : CXMLWnd(kLoginBrowserSkin) {}

void CDuiFormLoginBrowser::FollowLoginWindow(int left, int top) {
  const POINT corner = LoginBrowserPosition(left, top);
  SetWindowPos(GetHWND(), nullptr, corner.x, corner.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDuiFormLoginBrowser::InitWindow() {
  CefWindowInfo windowInfo;
  windowInfo.SetAsChild(GetHWND(), kLoginPageBrowserRect);
  // Asynchronous: the browser reaches g_simpleHandler's registry once the engine reports it. If it
  // never comes up the window stays empty and the login window skips its reloads.
  if (!CefBrowserHost::CreateBrowser(windowInfo, g_simpleHandler.get(), LOGIN_PAGE_URL,
                                     CefBrowserSettings(), nullptr))
    velmora::Log("ui", "the engine refused the login browser; the login panel stays empty");
}

LRESULT CDuiFormLoginBrowser::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  return IsKeyboardMessage(uMsg) ? 0 : result;
}
