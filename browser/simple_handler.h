#pragma once

#include <windows.h>

#include <atomic>
#include <list>
#include <mutex>
#include <string>

#include "browser/popup_budget.h"
#include "include/cef_client.h"

// The client of every browser the program makes: g_simpleHandler serves the login browser, and each
// game window holds an instance of its own (ForGame) for its game browser. Each instance keeps a
// registry of its browsers in creation order and applies one policy to all of them: a navigation to
// the game by the top frame or a frame of the top page's site announces it to the login window
// (unless the browser is closing), popups that the player asked for go to the system's handler for
// web and mail addresses, failed loads show an error page, page titles become the browser window's
// text. Where the two differ:
// - the login browser never loads a game address: the game window does, so that the portal sees
//   one game per game window;
// - a game browser whose main frame commits the portal's login page has been signed out: its
//   observer hears WM_SIGNED_OUT.
//
// Threads: every engine callback below runs on the engine's UI thread. GetFirstBrowser,
// SetObserver and CloseAllBrowsers are called on the main thread. The registry is changed on the
// engine's UI thread and read on the main thread under one lock.
class SimpleHandler : public CefClient,
                      public CefDisplayHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefRequestHandler {
 public:
  // The login browser's client.
  SimpleHandler() = default;
  // A game browser's client; `loginPageUrl` is the portal's login page.
  [[nodiscard]] static CefRefPtr<SimpleHandler> ForGame(std::wstring loginPageUrl);
  SimpleHandler(const SimpleHandler&) = delete;
  SimpleHandler& operator=(const SimpleHandler&) = delete;

  // CefClient.
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  // CefDisplayHandler (engine UI thread).
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                       const CefString& url) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  // The observer hears WM_PAGE_FULLSCREEN.
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) override;

  // CefLifeSpanHandler (engine UI thread).
  // The page has let its browser go (its leave-page question answered): from now on the browsers
  // are going away. Returns the engine's default, false, so that the engine goes on and closes the
  // browser's top-level window.
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     CefLifeSpanHandler::WindowOpenDisposition target_disposition,
                     bool user_gesture, const CefPopupFeatures& popupFeatures,
                     CefWindowInfo& windowInfo, CefRefPtr<CefClient>& client,
                     CefBrowserSettings& settings, bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefLoadHandler (engine UI thread).
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  // CefRequestHandler (engine UI thread).
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool is_redirect) override;

  // The earliest-created browser still registered, or an empty reference. Main thread.
  CefRefPtr<CefBrowser> GetFirstBrowser();
  // The host of that browser, or an empty reference. Main thread.
  CefRefPtr<CefBrowserHost> GetFirstBrowserHost();

  // The window (null: nobody) to which this handler posts WM_BROWSER_REGISTERED after each
  // registration, so that it lays out a browser that has just come up, and WM_SIGNED_OUT. Set on
  // the main thread, read on the engine UI thread.
  void SetObserver(HWND hWnd) noexcept { m_hObserver = hWnd; }

  // Takes every browser out of the registry at once and asks the engine to close it: none of them
  // is handed out or announces the game again, while browsers created later register as usual.
  // Main thread.
  void CloseAllBrowsers(bool forceClose);

  // From now on this handler's browsers are going away: a navigation still in flight in one of
  // them must not bring the game back. Any thread; DoClose implies it.
  void StopAnnouncingGame() noexcept { m_bClosing = true; }
  // Whether they are going away: a window around them may close without asking its page. Any
  // thread.
  [[nodiscard]] bool IsClosing() const noexcept { return m_bClosing; }

  // Where a popup's address goes once it has passed the policy: the shell's "open" verb, on a
  // thread of its own (browser/shell_thread.h).
  using ShellOpen = void (*)(const std::wstring& url);
  static void SetShellOpenForTesting(ShellOpen shellOpen) noexcept;

 private:
  std::mutex m_registryLock;
  std::list<CefRefPtr<CefBrowser>> browserList;  // guarded by m_registryLock
  [[nodiscard]] bool IsRegistered(const CefRefPtr<CefBrowser>& browser);

  std::atomic<HWND> m_hObserver{nullptr};
  std::atomic<bool> m_bClosing{false};
  // Empty for the login browser's client, which loads no game address and watches for no sign-out.
  std::wstring m_strLoginPageUrl;  // set before any browser exists
  PopupBudget m_popupBudget;       // engine UI thread

  IMPLEMENT_REFCOUNTING(SimpleHandler);
};

// The process-wide client of the login browser, from static initialisation to static clean-up.
extern CefRefPtr<SimpleHandler> g_simpleHandler;
