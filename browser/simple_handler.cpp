#include "browser/simple_handler.h"

#include <algorithm>
#include <string>

#include "base/client_messages.h"
#include "base/log.h"
#include "browser/game_marker.h"
#include "browser/load_error_page.h"
#include "browser/main_window.h"
#include "browser/popup_scheme.h"
#include "browser/portal_login_page.h"
#include "browser/shell_thread.h"
#include "browser/shell_url.h"

std::atomic<HWND> g_hMainWnd{nullptr};
CefRefPtr<SimpleHandler> g_simpleHandler = new SimpleHandler();

namespace {

void OpenWithShell(const std::wstring& url) { OpenWithShellInTurn(url); }

std::atomic<SimpleHandler::ShellOpen> g_shellOpen{OpenWithShell};

// Frames nest no deeper than this in any page a browser shows.
constexpr int kMaxFrameDepth = 64;

// The page a frame shows, for its site: its own, or while it shows none of its own yet (before its
// first page, about:blank, about:srcdoc) that of the frame that holds it.
std::wstring FrameDocument(CefRefPtr<CefFrame> frame) {
  for (int depth = 0; frame && depth < kMaxFrameDepth; ++depth, frame = frame->GetParent()) {
    std::wstring url = frame->GetURL().ToWString();
    if (!url.empty() && !url.starts_with(L"about:")) return url;
  }
  return {};
}

// As the shell looks variables up when it expands them: in this process's environment.
bool IsVariableOfThisProcess(std::wstring_view name) {
  return GetEnvironmentVariableW(std::wstring(name).c_str(), nullptr, 0) > 0;
}

}  // namespace

void SimpleHandler::SetShellOpenForTesting(ShellOpen shellOpen) noexcept {
  g_shellOpen = shellOpen ? shellOpen : OpenWithShell;
}

CefRefPtr<SimpleHandler> SimpleHandler::ForGame(std::wstring loginPageUrl) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  handler->m_strLoginPageUrl = std::move(loginPageUrl);
  return handler;
}

void SimpleHandler::OnAddressChange(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                    const CefString& url) {
  // The portal sends a player who signs out from the game to its login page, which belongs in the
  // login window, not in the game's.
  if (m_strLoginPageUrl.empty() || !frame->IsMain()) return;
  if (!IsPortalLoginPage(url.ToWString(), m_strLoginPageUrl)) return;
  if (const HWND hObserver = m_hObserver.load()) PostMessageW(hObserver, WM_SIGNED_OUT, 0, 0);
}

void SimpleHandler::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {
  // The browser's own child window, not the skinned window around it, carries the page title.
  SetWindowTextW(browser->GetHost()->GetWindowHandle(), title.ToWString().c_str());
}

void SimpleHandler::OnFullscreenModeChange(CefRefPtr<CefBrowser>, bool fullscreen) {
  if (const HWND hObserver = m_hObserver.load())
    PostMessageW(hObserver, WM_PAGE_FULLSCREEN, fullscreen ? TRUE : FALSE, 0);
}

bool SimpleHandler::OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                  const CefString& target_url, const CefString&,
                                  CefLifeSpanHandler::WindowOpenDisposition, bool user_gesture,
                                  const CefPopupFeatures&, CefWindowInfo&, CefRefPtr<CefClient>&,
                                  CefBrowserSettings&, bool*) {
  // Whatever is not passed on stays cancelled without a word: a page must not learn from it.
  if (!user_gesture) return true;
  const std::wstring url = target_url.ToWString();
  if (!IsShellOpenablePopupUrl(url)) return true;
  velmora::Result<std::wstring> shellUrl = ShellSafeUrl(url, IsVariableOfThisProcess);
  if (!shellUrl) {
    velmora::Log("browser", L"a popup's address was not passed to the shell: " + shellUrl.error());
  } else if (m_popupBudget.TrySpend(PopupBudget::Clock::now())) {
    g_shellOpen.load()(*shellUrl);
  }
  return true;  // no popup browser, whatever the address
}

bool SimpleHandler::DoClose(CefRefPtr<CefBrowser>) {
  StopAnnouncingGame();
  return false;
}

void SimpleHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  {
    std::lock_guard<std::mutex> lock(m_registryLock);
    browserList.push_back(browser);
  }
  if (const HWND hObserver = m_hObserver.load()) {
    PostMessageW(hObserver, WM_BROWSER_REGISTERED, 0, 0);
  }
}

void SimpleHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  CefRefPtr<CefBrowser> closing;  // released after the lock, in case it is the last reference
  std::lock_guard<std::mutex> lock(m_registryLock);
  for (auto it = browserList.begin(); it != browserList.end(); ++it) {
    if ((*it)->IsSame(browser)) {
      closing = std::move(*it);
      browserList.erase(it);
      break;
    }
  }
}

void SimpleHandler::OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                ErrorCode errorCode, const CefString& errorText,
                                const CefString& failedUrl) {
  if (!ShowsLoadErrorPage(errorCode)) return;
  const std::string page = LoadErrorPage(failedUrl.ToString(), errorText.ToString(), errorCode);
  frame->LoadString(CefString(page), failedUrl);
}

bool SimpleHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> request, bool) {
  const std::wstring url = request->GetURL().ToWString();
  // A frame of another site (an advert) may carry the marker as it likes: that stays an ordinary
  // navigation of that frame.
  if (!HasGameMarker(url) || !frame ||
      !MayEnterGame(frame->IsMain(), FrameDocument(frame), FrameDocument(browser->GetMainFrame())))
    return false;
  // A browser on its way out (its window closing, or closed and still finishing a navigation)
  // would otherwise open a new game window right after the player closed one.
  if (!m_bClosing && IsRegistered(browser)) {
    // Synchronous: `url` lives until the login window has copied it.
    SendMessageW(g_hMainWnd.load(), WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(url.c_str()));
  }
  // The game runs in the game window alone: loaded in the login browser as well, it would be a
  // second, unseen session of the player's.
  return m_strLoginPageUrl.empty();
}

bool SimpleHandler::IsRegistered(const CefRefPtr<CefBrowser>& browser) {
  std::lock_guard<std::mutex> lock(m_registryLock);
  return std::any_of(browserList.begin(), browserList.end(),
                     [&](const CefRefPtr<CefBrowser>& listed) { return listed->IsSame(browser); });
}

CefRefPtr<CefBrowser> SimpleHandler::GetFirstBrowser() {
  std::lock_guard<std::mutex> lock(m_registryLock);
  return browserList.empty() ? nullptr : browserList.front();
}

CefRefPtr<CefBrowserHost> SimpleHandler::GetFirstBrowserHost() {
  const CefRefPtr<CefBrowser> browser = GetFirstBrowser();
  return browser ? browser->GetHost() : nullptr;
}

void SimpleHandler::CloseAllBrowsers(bool forceClose) {
  std::list<CefRefPtr<CefBrowser>> open;
  {
    std::lock_guard<std::mutex> lock(m_registryLock);
    open.swap(browserList);
  }
  for (const CefRefPtr<CefBrowser>& browser : open) browser->GetHost()->CloseBrowser(forceClose);
}
