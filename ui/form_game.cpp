#include "ui/form_game.h"

#include "base/dpi.h"
#include "base/log.h"
#include "browser/simple_handler.h"
#include "include/cef_browser.h"
#include "base/client_messages.h"
#include "ui/browser_focus.h"
#include "ui/full_screen_bar.h"
#include "ui/game_geometry.h"
#include "ui/game_window_style.h"
#include "ui/login_page_url.h"
#include "ui/skin_files.h"

using namespace DuiLib;

namespace {

// Where the engine creates the browser's window, in 96-DPI units; it stays there until the browser
// is registered.
constexpr RECT kBrowserCreationRect{0, 0, 600, 380};

}  // namespace

DUI_BEGIN_MESSAGE_MAP(CDuiFormGame, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

CDuiFormGame::CDuiFormGame()
    : CXMLWnd(kGameSkin), m_handler(SimpleHandler::ForGame(LOGIN_PAGE_URL)) {}

CDuiFormGame::~CDuiFormGame() = default;

void CDuiFormGame::CreateGameWindow(HWND hParent, std::wstring url) {
  m_strUrl = std::move(url);
  Create(hParent, L"Velmora", kGameWindowStyle, kGameWindowExStyle, CW_USEDEFAULT, CW_USEDEFAULT,
         CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
}

CefRefPtr<SimpleHandler> CDuiFormGame::GetHandlerForTesting() const { return m_handler; }

void CDuiFormGame::InitWindow() {
  // Registration may come long after any move or size: it asks for the deferred layout itself.
  m_handler->SetObserver(GetHWND());
  CreateGameBrowser();
  m_pTopBg = m_PaintManager.FindControl(L"topBg");
  m_hotkeys.RegisterAll(GetHWND(), m_hotkeyBindings);
  InitWindowPos();
}

void CDuiFormGame::CreateGameBrowser() {
  CefWindowInfo windowInfo;
  windowInfo.SetAsChild(GetHWND(),
                        velmora::ScaleToDpi(kBrowserCreationRect, m_PaintManager.GetDpi()));
  // Asynchronous: the engine reports the browser to m_handler later. Nothing here may wait for the
  // engine's UI thread, which may be waiting for the login window that is creating this window.
  if (!CefBrowserHost::CreateBrowser(windowInfo, m_handler.get(), m_strUrl, CefBrowserSettings(),
                                     nullptr))
    velmora::Log("ui", "the engine refused the game browser; the game window stays empty");
}

void CDuiFormGame::InitWindowPos() {
  RECT workArea{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  // Below the skin's minimum size (mininfo), the toolkit keeps the window at that minimum.
  const RECT start = GameWindowStartRect(workArea, m_PaintManager.GetDpi());
  SetWindowPos(GetHWND(), HWND_TOP, start.left, start.top, RectWidth(start), RectHeight(start),
               SWP_SHOWWINDOW);
  ShowWindow(true, true);
  UpdateWindow(GetHWND());
  UpdateBrowserLayout();
}

void CDuiFormGame::UpdateBrowserLayout() {
  const HWND hWnd = GetHWND();
  RECT client{};
  GetClientRect(hWnd, &client);
  const bool coversScreen = Look().coversScreen;
  if (!coversScreen) PlaceCaptionBar(client);
  if (const HWND browser = BrowserWindow()) {
    const RECT target = coversScreen ? client : BrowserRect(client, m_PaintManager.GetDpi());
    MoveWindow(browser, target.left, target.top, RectWidth(target), RectHeight(target), TRUE);
    UpdateWindow(hWnd);
  }
  InvalidateRect(hWnd, &client, TRUE);
  UpdateWindow(hWnd);
}

void CDuiFormGame::PlaceCaptionBar(const RECT& client) {
  // A skin without "topBg" still gets its browser laid out.
  if (!m_pTopBg) return;
  m_pTopBg->SetPos(CaptionBarRect(client, m_pTopBg->GetHeight()));
}

CefRefPtr<CefBrowserHost> CDuiFormGame::BrowserHost() const {
  return m_handler->GetFirstBrowserHost();
}

HWND CDuiFormGame::BrowserWindow() const {
  const CefRefPtr<CefBrowserHost> host = BrowserHost();
  return host ? host->GetWindowHandle() : nullptr;
}

bool CDuiFormGame::CanLayOut() const noexcept { return m_pTopBg != nullptr; }

void CDuiFormGame::PostDeferredLayout() { ::PostMessageW(GetHWND(), WM_ACTIVATE, 0, 0); }

LRESULT CDuiFormGame::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // However the window is closed, the page is asked first (beforeunload), as closing a browser tab
  // asks it; the engine sends WM_CLOSE again once the page lets it go (SimpleHandler::DoClose).
  if (uMsg == WM_CLOSE && AskPageBeforeClosing()) return 0;
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_WINDOWPOSCHANGING:
      KeepFullScreenFrame(*reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case WM_MOVE:
      // In every mode: the layout only places rectangles within the frame the mode has set.
      if (CanLayOut()) UpdateBrowserLayout();
      // The page knows where its window is (window.screenX, screenY).
      if (const CefRefPtr<CefBrowserHost> host = BrowserHost()) host->NotifyMoveOrResizeStarted();
      break;
    case WM_ACTIVATE:
      if (CanLayOut()) UpdateBrowserLayout();
      GiveBrowserTheKeyboard(GetHWND(), m_handler);
      break;
    case WM_BROWSER_REGISTERED:
      if (CanLayOut()) UpdateBrowserLayout();
      TellBrowser(Look());
      GiveBrowserTheKeyboard(GetHWND(), m_handler);
      break;
    case WM_SETFOCUS:
      GiveBrowserTheKeyboard(GetHWND(), m_handler);
      break;
    case WM_PAGE_FULLSCREEN:
      OnPageFullScreen(wParam != FALSE);
      break;
    case WM_SIZE:
      TellBrowser(LookOf(m_mode, wParam == SIZE_MINIMIZED));
      if (CanLayOut()) UpdateBrowserLayout();
      // Restored from its taskbar button, a window that was active has the keyboard nowhere.
      GiveBrowserTheKeyboard(GetHWND(), m_handler);
      // The size may not be final yet (maximise, restore): lay out again once the system is done.
      PostDeferredLayout();
      break;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(lParam);
      break;
    case WM_EXIT_FULLSCREEN:
      ExitFullScreen();
      break;
    case WM_HOTKEY:
      OnHotkey(wParam);
      break;
    case WM_SIGNED_OUT:
      // The portal has sent the game browser to its login page: the player is back at the login
      // window, signed out.
      Close();
      break;
    case WM_DESTROY:
      OnNativeWindowDestroyed();
      break;
    default:
      if (uMsg == TrayIcon::TaskbarCreatedMessage()) OnTaskbarCreated();
      if (uMsg == ShowClientMessage()) OnSecondStart();
      break;
  }
  return result;
}

LRESULT CDuiFormGame::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg == WM_SYSCOMMAND && m_pTopBg) PostDeferredLayout();
  return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

void CDuiFormGame::OnClick(TNotifyUI& msg) {
  const CDuiString& name = msg.pSender->GetName();
  if (name == L"closebtn") {
    // Before the toolkit starts closing the window; a page asked first may keep it, and the login
    // window then hears of it as the window goes.
    if (!m_handler->GetFirstBrowser()) AnnounceLeavingGame();
  } else if (name == L"bosskeybtn") {
    HideToTray();
  } else if (name == L"fullscreenbtn") {
    EnterFullScreen();
  }
  WindowImplBase::OnClick(msg);
}

void CDuiFormGame::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  // The last message of the native window: from here the login window may delete the object.
  m_bClosed = true;
}

bool CDuiFormGame::AskPageBeforeClosing() {
  const CefRefPtr<CefBrowser> browser = m_handler->GetFirstBrowser();
  if (!browser || m_handler->IsClosing()) return false;
  browser->GetHost()->CloseBrowser(false);
  return true;
}

void CDuiFormGame::AnnounceLeavingGame() {
  // Before the login window hears of it: a marker still in flight in the closing browser must not
  // open the game again once the login window has let this one go.
  m_handler->StopAnnouncingGame();
  if (m_bLeavingAnnounced || !m_hLoginWnd) return;
  m_bLeavingAnnounced = true;
  ::PostMessageW(m_hLoginWnd, WM_SHOW_LOGIN, 0, 0);
}

void CDuiFormGame::OnNativeWindowDestroyed() {
  // However the window was closed (Alt+F4, the system menu, the taskbar), the login pair comes
  // back; after "closebtn" it has been asked already.
  AnnounceLeavingGame();
  m_handler->SetObserver(nullptr);
  m_hotkeys.UnregisterAll();
  // The icon and the bar would outlive the window they stand for.
  if (Look().trayIcon) (void)RemoveTrayIcon();
  CloseFullScreenBar();
}
