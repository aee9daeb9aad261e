// The engine's browser: CefBrowser and CefBrowserHost in one object, driving
// one DevTools page target, and the ViewEvents of its child window.
//
// Files, by job: browser_impl.cc (the API, the window's events, the life
// from attach to close), browser_events.cc (the table of the page's events,
// and navigation, loading, popups, titles), document_requests.cpp (document
// requests, the sign-ins they ask for, and load errors), page_leaving.cpp
// (closing asks the page first), frame_targets.cc (the sessions of
// out-of-process frames). The page's native parts are PageUi's, its
// downloads PageDownloads'.
//
// Threads: the CefBrowser/CefBrowserHost methods may be called on any thread
// and never wait for the engine's callback thread; the Post* methods hand work to
// it. Everything under "callback thread" runs there, and so does every handler
// callback this object makes. The frame registry is shared, under `lock_`.
#ifndef VELMORA_ENGINE_CORE_BROWSER_IMPL_H_
#define VELMORA_ENGINE_CORE_BROWSER_IMPL_H_

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/dpi.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "core/devtools_session.h"
#include "core/document_loads.h"
#include "core/event_table.h"
#include "core/frame_impl.h"
#include "core/hang_watch.h"
#include "core/input_gate.h"
#include "core/page_downloads.h"
#include "core/page_ui.h"
#include "core/page_world.h"
#include "devtools/protocol.h"
#include "view/browser_window.h"
#include "view/frame_decoder.h"
#include "view/view_surface.h"

namespace engine {

class BrowserImpl : public CefBrowser, public CefBrowserHost, public ViewEvents {
 public:
  BrowserImpl(CefRefPtr<CefClient> client, std::string first_url, int width, int height);

  // CefBrowser.
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  bool CanGoBack() override { return can_go_back_; }
  void GoBack() override { PostEvaluate(main_frame_id(), "history.back()"); }
  bool CanGoForward() override { return can_go_forward_; }
  void GoForward() override { PostEvaluate(main_frame_id(), "history.forward()"); }
  bool IsLoading() override { return loading_; }
  void Reload() override { PostPageCommand("Page.reload", {}); }
  void ReloadIgnoreCache() override { PostPageCommand("Page.reload", {{"ignoreCache", true}}); }
  void StopLoad() override { PostPageCommand("Page.stopLoading", {}); }
  int GetIdentifier() override { return identifier_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override { return false; }
  bool HasDocument() override { return has_document_; }
  CefRefPtr<CefFrame> GetMainFrame() override { return FrameById(main_frame_id()); }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override;
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override;
  size_t GetFrameCount() override;
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override;
  void GetFrameNames(std::vector<CefString>& names) override;
  bool SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override { return false; }

  // CefBrowserHost.
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool force_close) override;
  void SetFocus(bool focus) override;
  void SetWindowVisibility(bool visible) override;
  CefWindowHandle GetWindowHandle() override { return window_; }
  CefWindowHandle GetOpenerWindowHandle() override { return nullptr; }
  CefRefPtr<CefClient> GetClient() override { return client_; }
  CefRefPtr<CefRequestContext> GetRequestContext() override;
  double GetZoomLevel() override { return 0.0; }
  void SetZoomLevel(double) override {}
  void WasResized() override;
  // Hidden: no frames are asked for or decoded, and what was shown is
  // dropped; shown again: the screencast starts anew with a fresh frame. The
  // page itself runs on.
  void WasHidden(bool hidden) override;
  // The top-level window moved: the page hears where it is now.
  void NotifyMoveOrResizeStarted() override;
  void SetAudioMuted(bool mute) override;
  void ExitFullscreen(bool will_cause_resize) override;
  void ShowNotice(const CefString& text, const CefString& button,
                  CefRefPtr<CefTask> on_click) override;

  // ViewEvents, on the window's thread.
  void OnViewResized(int width, int height, UINT dpi) override;
  void OnViewInput(const std::string& method, const devtools::Json& params) override;
  void OnViewPaste(const std::wstring& text) override;
  void OnViewTasks(HWND window) override;
  void OnViewDestroyed() override;
  void OnViewNoticeButton(size_t button) override;
  void OnViewPointerReleased() override;

  // Any thread.
  // The window and its DPI, until its first WM_SIZE says more.
  void SetWindow(HWND window) {
    window_ = window;
    dpi_ = velmora::WindowDpi(window);
  }
  [[nodiscard]] const std::shared_ptr<ViewSurface>& surface() const { return surface_; }
  CefRefPtr<CefFrame> FrameById(const std::string& devtools_id);
  void PostNavigate(const std::string& frame_id, const std::string& url);
  void PostLoadHtml(const std::string& frame_id, const std::string& html, const std::string& url);
  void PostEvaluate(const std::string& frame_id, const std::string& script);

  // Callback thread.
  [[nodiscard]] const std::string& target_id() const { return target_id_; }
  [[nodiscard]] bool closed() const { return closed_; }
  void SetTarget(const std::string& target_id) { target_id_ = target_id; }
  [[nodiscard]] const std::shared_ptr<DevToolsSession>& session() const { return session_; }
  void Attach(std::shared_ptr<DevToolsSession> session);
  // The browser process is gone: forget the target, keep the window, the
  // client and the address to come back to. Attach again after a restart.
  void Detach();
  // `from`: the session the event came on, the page's own or that of one of
  // its out-of-process frames.
  void OnEvent(const devtools::Message& message, const std::shared_ptr<DevToolsSession>& from);
  // While a popup of this page waits to be closed, the player's input waits
  // (core/input_gate.h).
  void HoldInput() { input_.Hold(); }
  void ReleaseInput();
  // Closes the target and says goodbye to the client (OnBeforeClose).
  void CloseNow();
  // The page's target has gone: the page let itself be left, or the browser
  // closed it by itself.
  void OnPageGone();

 private:
  using Events = EventTable<BrowserImpl, const std::shared_ptr<DevToolsSession>&>;

  std::string main_frame_id();
  void PostPageCommand(const std::string& method, const devtools::Json& params);
  void Send(const std::string& method, const devtools::Json& params);
  void OnCreated();
  void SendViewport();
  void SetHidden(bool hidden);
  // Tells the browser whether the page is hidden: its frames and its window.
  void SendVisibility();
  // Learns the page's window, which is minimised while the page is hidden.
  void FindWindow();
  void StartScreencast();
  void PassInput(InputCommand command);
  CefRefPtr<FrameImpl> FrameFor(const std::string& devtools_id, const std::string& parent_id = {});

  // browser_events.cc, callback thread: the events of the page and its frames.
  static const Events kPageEvents;
  void OnFrameNavigated(const devtools::NavigatedFrame& navigated);
  void OnFrameAttached(const devtools::FrameEvent& event);
  void OnFrameDetached(const devtools::FrameEvent& event);
  void OnFrameStartedLoading(const devtools::FrameEvent& event);
  void OnFrameStoppedLoading(const devtools::FrameEvent& event);
  void SetMainFrameLoading(const std::string& frame_id, bool loading);
  void OnLifecycleEvent(const devtools::LifecycleEvent& event);
  void OnWindowOpen(const devtools::WindowOpen& open);
  void OnPageCrashed(const devtools::NoParams&);
  // The page's target went away without the engine asking for it.
  void OnPageLost();
  // "This page stopped working." with its Reload, for a crashed page and a lost one.
  void ShowPageStopped();
  void ReloadCrashedPage();
  // Over the page while it comes back, after a crash or a hang.
  static constexpr wchar_t kReloadingNotice[] = L"Loading the page again...";
  void OnBindingCalled(const devtools::BindingCall& call,
                       const std::shared_ptr<DevToolsSession>& from);
  void OnConsoleApiCalled(const devtools::ConsoleCall& call);
  void RefreshHistory();

  // unresponsive_page.cpp, callback thread: a renderer that stops answering.
  void WatchForHang(std::weak_ptr<DevToolsSession> watched);
  void TakeHangStep(HangWatch::Step step);
  void OnHungPageChoice(size_t button);

  // document_requests.cpp, callback thread: document requests, paused by Fetch on
  // the session of their frame, and their failures.
  void OnRequestPaused(const devtools::PausedRequest& paused,
                       const std::shared_ptr<DevToolsSession>& from);
  void OnDocumentRequest(const devtools::PausedRequest& paused, CefRefPtr<FrameImpl> frame,
                         DevToolsSession& from);
  void OnAuthRequired(const devtools::AuthRequest& request,
                      const std::shared_ptr<DevToolsSession>& from);
  void OnLoadingFinished(const devtools::NetworkLoad& load);
  void OnLoadingFailed(const devtools::NetworkLoad& load);
  void LoadHtml(const std::string& frame_id, const std::string& html, const std::string& url);
  void ReplaceErrorPage(const std::string& frame_id, const std::string& failed_url);

  // page_leaving.cpp, callback thread: CloseBrowser without force runs the page's
  // beforeunload (Page.close); the close goes on once the page lets it go,
  // or once it has said nothing for kLeaveAnswerMs.
  static constexpr unsigned kLeaveAnswerMs = 2000;
  void AskPageToLeave();
  void ArmLeaveBound();
  void OnDialogOpening(const devtools::JavascriptDialog& dialog);
  void OnDialogClosed(const devtools::DialogClosed& closed);
  // DoClose, then, as the original engine does, WM_CLOSE to the top-level window.
  void LetGo();

  // frame_targets.cc, callback thread: out-of-process frames, each a target of
  // its own attached on the session of the frame that holds it.
  void AutoAttachFrames(DevToolsSession& session);
  void OnTargetAttached(const devtools::AttachedTarget& target);
  void OnTargetDetached(const devtools::DetachedTarget& target);
  // The session that serves `frame_id`: its out-of-process frame's, or the page's.
  std::shared_ptr<DevToolsSession> SessionFor(const std::string& frame_id);
  void NoteFrameSession(const std::string& frame_id, const std::shared_ptr<DevToolsSession>& from);
  void Evaluate(const std::string& frame_id, const std::string& script);

  const int identifier_;
  const CefRefPtr<CefClient> client_;
  const std::shared_ptr<ViewSurface> surface_ = std::make_shared<ViewSurface>();
  const std::shared_ptr<WindowTasks> window_tasks_ = std::make_shared<WindowTasks>();
  std::atomic<HWND> window_{nullptr};
  std::atomic<int> width_;  // the window's pixels
  std::atomic<int> height_;
  std::atomic<UINT> dpi_{velmora::kBaseDpi};
  std::atomic<bool> can_go_back_{false};
  std::atomic<bool> can_go_forward_{false};
  std::atomic<bool> loading_{false};
  std::atomic<bool> has_document_{false};

  std::mutex lock_;  // guards frames_ and main_frame_id_
  std::map<std::string, CefRefPtr<FrameImpl>> frames_;
  std::string main_frame_id_;

  // Callback thread.
  std::string target_id_;
  std::shared_ptr<DevToolsSession> session_;
  // Sessions of the page's out-of-process frames, by the frames they serve.
  std::map<std::string, std::shared_ptr<DevToolsSession>> frame_sessions_;
  // The main frame's address to load on each attach: the first URL, then the
  // last committed one, so that a restarted browser comes back there.
  std::string last_url_;
  bool created_ = false;
  bool closed_ = false;
  bool screencast_started_ = false;  // asked for, or due when shown again
  bool page_crashed_ = false;        // crashed or gone: its notice is up until the player reloads
  // The client's notice is up (ShowNotice) while this is set: what its click runs.
  CefRefPtr<CefTask> notice_click_;
  bool hidden_ = false;
  devtools::Json sent_metrics_;   // what the page was last told of its size and place
  std::optional<int> window_id_;  // the page's window in the browser, once known
  std::shared_ptr<FrameDecoder> decoder_;
  std::shared_ptr<PageUi> page_ui_;                // from Attach to CloseNow
  std::shared_ptr<PageDownloads> page_downloads_;  // likewise
  PageWorld page_world_;
  // From asking the page to be left until it stays; the close goes on after it lets go.
  bool leaving_ = false;
  bool leave_question_open_ = false;  // the page asked, and the player has the question
  unsigned leave_round_ = 0;          // so that the bound of an earlier round is ignored
  // Set by the receive thread once a frame has arrived.
  std::shared_ptr<std::atomic<bool>> frame_seen_ = std::make_shared<std::atomic<bool>>(false);
  // Read by the receive thread: frames that arrive meanwhile are dropped.
  const std::shared_ptr<std::atomic<bool>> frames_paused_ =
      std::make_shared<std::atomic<bool>>(false);
  DocumentLoads document_loads_;
  InputGate input_;
  HangWatch hang_watch_;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_BROWSER_IMPL_H_
