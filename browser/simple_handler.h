#pragma once

#include <windows.h>

#include <atomic>
#include <list>
#include <mutex>

#include "browser/popup_budget.h"
#include "include/cef_client.h"

// The client of every browser the program makes: g_simpleHandler serves the login browser, and each
// game window holds an instance of its own for its game browser. Each instance keeps a registry of
// its browsers in creation order and applies one policy to all of them: a navigation to the game
// by the top frame or a frame of the top page's site announces it to the login window (unless the
// browser is closing), popups that the player asked
// for go to the system's handler for web and mail addresses, failed loads show an error page, page
// titles become the browser window's text.
//
// Threads: every engine callback below runs on the engine's UI thread. GetFirstBrowser,
// SetRegistrationObserver and CloseAllBrowsers are called on the main thread. The registry is
// changed on the engine's UI thread and read on the main thread under one lock.
class SimpleHandler : public CefClient,
                      public CefDisplayHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefRequestHandler {
 public:
  SimpleHandler() = default;
  SimpleHandler(const SimpleHandler&) = delete;
  SimpleHandler& operator=(const SimpleHandler&) = delete;

  // CefClient.
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  // CefDisplayHandler (engine UI thread).
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;

  // CefLifeSpanHandler (engine UI thread). DoClose keeps the engine's default: false.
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

  // After each registration, posts WM_BROWSER_REGISTERED to `hWnd` (null: nobody) so that the
  // window lays out a browser that has just come up. Set on the main thread, read on the engine UI
  // thread.
  void SetRegistrationObserver(HWND hWnd) noexcept { m_hRegistrationObserver = hWnd; }

  // Asks the engine to close every registered browser; they leave the registry as the engine
  // reports them closed. Main thread, before the engine is shut down.
  void CloseAllBrowsers(bool forceClose);

  // From now on this handler's browsers are going away: a navigation still in flight in one of
  // them must not bring the game back. Any thread; CloseAllBrowsers implies it.
  void StopAnnouncingGame() noexcept { m_bClosing = true; }

  // Where a popup's address goes once it has passed the policy: the shell's "open" verb, on a
  // thread of its own (browser/shell_thread.h).
  using ShellOpen = void (*)(const std::wstring& url);
  static void SetShellOpenForTesting(ShellOpen shellOpen) noexcept;

 private:
  std::mutex m_registryLock;
  std::list<CefRefPtr<CefBrowser>> browserList;  // guarded by m_registryLock
  [[nodiscard]] bool IsRegistered(const CefRefPtr<CefBrowser>& browser);

  std::atomic<HWND> m_hRegistrationObserver{nullptr};
  std::atomic<bool> m_bClosing{false};
  PopupBudget m_popupBudget;  // engine UI thread

  IMPLEMENT_REFCOUNTING(SimpleHandler);
};

// The process-wide client of the login browser, from static initialisation to static clean-up.
extern CefRefPtr<SimpleHandler> g_simpleHandler;
