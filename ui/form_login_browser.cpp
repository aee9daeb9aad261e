#include "ui/form_login_browser.h"

#include "base/log.h"
#include "browser/simple_handler.h"
#include "include/cef_browser.h"
#include "include/cef_task.h"
#include "base/client_messages.h"
#include "ui/browser_focus.h"
#include "ui/login_geometry.h"
#include "ui/login_page_url.h"
#include "ui/skin_files.h"

namespace {

// The Play button's click, on the engine's UI thread.
class LoadGameTask : public CefTask {
 public:
  LoadGameTask(CefRefPtr<CefBrowser> browser, std::wstring gameUrl)
      : m_browser(std::move(browser)), m_strGameUrl(std::move(gameUrl)) {}

  void Execute() override {
    if (CefRefPtr<CefFrame> mainFrame = m_browser->GetMainFrame()) mainFrame->LoadURL(m_strGameUrl);
  }

 private:
  CefRefPtr<CefBrowser> m_browser;
  std::wstring m_strGameUrl;
  IMPLEMENT_REFCOUNTING(LoadGameTask);
};

// A button going down or a key: what the player does, as against the mouse passing over the page.
bool IsPlayerAction(UINT message) noexcept {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

DUI_BEGIN_MESSAGE_MAP(CDuiFormLoginBrowser, DuiLib::CNotifyPump)
DUI_ON_MSGTYPE(DuiLib::DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

CDuiFormLoginBrowser::CDuiFormLoginBrowser() : CXMLWnd(kLoginBrowserSkin) {}

void CDuiFormLoginBrowser::FollowLoginWindow(int left, int top, UINT dpi) {
  const POINT corner = LoginBrowserPosition(left, top, dpi);
  SetWindowPos(GetHWND(), nullptr, corner.x, corner.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDuiFormLoginBrowser::InitWindow() {
  // Told when the login page's browser comes up, so that it takes the keyboard then.
  g_simpleHandler->SetObserver(GetHWND());
  OpenLoginPage();
}

void CDuiFormLoginBrowser::OpenLoginPage() {
  if (m_bPageOpen) return;
  m_bPageOpen = true;
  m_bPlayerActed = false;
  CefWindowInfo windowInfo;
  windowInfo.SetAsChild(GetHWND(), LoginPageBrowserRect(m_PaintManager.GetDpi()));
  // Asynchronous: the browser reaches g_simpleHandler's registry once the engine reports it. If it
  // never comes up the window stays empty.
  if (!CefBrowserHost::CreateBrowser(windowInfo, g_simpleHandler.get(), LOGIN_PAGE_URL,
                                     CefBrowserSettings(), nullptr))
    velmora::Log("ui", "the engine refused the login browser; the login panel stays empty");
}

void CDuiFormLoginBrowser::CloseLoginPage() {
  if (!m_bPageOpen) return;
  m_bPageOpen = false;
  // g_simpleHandler serves only the login page: popups never make a browser, and each game window
  // has a handler of its own.
  g_simpleHandler->CloseAllBrowsers(true);
}

void CDuiFormLoginBrowser::OfferToPlay(const std::wstring& gameUrl) {
  CefRefPtr<CefBrowser> page = g_simpleHandler->GetFirstBrowser();
  if (CefRefPtr<CefBrowserHost> host = page ? page->GetHost() : nullptr)
    host->ShowNotice(L"You are signed in.", L"Play", new LoadGameTask(page, gameUrl));
}

LRESULT CDuiFormLoginBrowser::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_SETFOCUS:
    case WM_BROWSER_REGISTERED:
      GiveBrowserTheKeyboard(GetHWND(), g_simpleHandler);
      break;
    case WM_MOVE:
      // The page knows where its window is (window.screenX, screenY).
      if (CefRefPtr<CefBrowserHost> host = g_simpleHandler->GetFirstBrowserHost())
        host->NotifyMoveOrResizeStarted();
      break;
    case WM_GIVE_PAGE_KEYBOARD:
      // Through this window's own focus, which passes it on, now or once the page's browser is up.
      if (IsWindowVisible(GetHWND())) ::SetFocus(GetHWND());
      break;
    case WM_DPICHANGED:
      FitLoginPageToDpi();
      break;
    case WM_DESTROY:
      g_simpleHandler->SetObserver(nullptr);
      break;
  }
  return IsKeyboardMessage(uMsg) ? 0 : result;
}

void CDuiFormLoginBrowser::FitLoginPageToDpi() {
  // The toolkit has laid the skin out at the new DPI; the page keeps its 600 x 380 units.
  CefRefPtr<CefBrowserHost> host = g_simpleHandler->GetFirstBrowserHost();
  if (!host || !host->GetWindowHandle()) return;
  const RECT rect = LoginPageBrowserRect(m_PaintManager.GetDpi());
  MoveWindow(host->GetWindowHandle(), rect.left, rect.top, rect.right - rect.left,
             rect.bottom - rect.top, TRUE);
}

LRESULT CDuiFormLoginBrowser::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                             bool& bHandled) {
  if (IsPlayerAction(uMsg)) m_bPlayerActed = true;
  return WindowImplBase::MessageHandler(uMsg, wParam, lParam, bHandled);
}
