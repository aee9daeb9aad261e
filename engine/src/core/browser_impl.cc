// BrowserImpl: the CefBrowser/CefBrowserHost surface, the window's events and
// the browser's life from attach to close.
#include "core/browser_impl.h"

#include <atomic>
#include <utility>

#include "include/cef_life_span_handler.h"
#include "core/engine.h"
#include "devtools/visibility.h"
#include "common/log.h"
#include "view/page_scale.h"

namespace engine {

namespace {

// Counts up from 1, so the first two browsers get 1 and 2. Atomic, so that constructors on
// different threads cannot draw the same number.
int NextBrowserIdentifier() {
  static std::atomic<int> next{1};
  return next++;
}

}  // namespace

// The first address is stored as last_url_, so OnCreated loads it the same way as it brings back
// the last page after a restart.
BrowserImpl::BrowserImpl(CefRefPtr<CefClient> client, std::string first_url, int width, int height)
    : identifier_(NextBrowserIdentifier()),
      client_(std::move(client)),
      width_(width),
      height_(height),
      last_url_(std::move(first_url)) {}

bool BrowserImpl::IsSame(CefRefPtr<CefBrowser> that) {
  return that && that->GetIdentifier() == identifier_;
}

CefRefPtr<CefFrame> BrowserImpl::GetFrame(int64 identifier) {
  std::lock_guard lock(lock_);
  for (const auto& [id, frame] : frames_) {
    if (frame->GetIdentifier() == identifier) return frame.get();
  }
  return nullptr;
}

// Names need not be unique: the first match in the map's order, that of the DevTools ids, is
// returned.
CefRefPtr<CefFrame> BrowserImpl::GetFrame(const CefString& name) {
  std::lock_guard lock(lock_);
  for (const auto& [id, frame] : frames_) {
    if (frame->GetName() == name) return frame.get();
  }
  return nullptr;
}

size_t BrowserImpl::GetFrameCount() {
  std::lock_guard lock(lock_);
  return frames_.size();
}

void BrowserImpl::GetFrameIdentifiers(std::vector<int64>& identifiers) {
  std::lock_guard lock(lock_);
  identifiers.clear();
  for (const auto& [id, frame] : frames_) identifiers.push_back(frame->GetIdentifier());
}

void BrowserImpl::GetFrameNames(std::vector<CefString>& names) {
  std::lock_guard lock(lock_);
  names.clear();
  for (const auto& [id, frame] : frames_) names.push_back(frame->GetName());
}

CefRefPtr<CefFrame> BrowserImpl::FrameById(const std::string& devtools_id) {
  std::lock_guard lock(lock_);
  const auto found = frames_.find(devtools_id);
  return found == frames_.end() ? nullptr : found->second.get();
}

std::string BrowserImpl::main_frame_id() {
  std::lock_guard lock(lock_);
  return main_frame_id_;
}

// Finds the frame or makes it, since a navigation may be heard of before the frame's attachment.
// An empty parent_id means the event did not name one, and leaves a parent already known in place.
CefRefPtr<FrameImpl> BrowserImpl::FrameFor(const std::string& devtools_id,
                                           const std::string& parent_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  std::lock_guard lock(lock_);
  auto& frame = frames_[devtools_id];
  if (!frame) frame = new FrameImpl(this, devtools_id, devtools_id == main_frame_id_);
  if (!parent_id.empty()) frame->SetParent(parent_id);
  return frame;
}

void BrowserImpl::CloseBrowser(bool force_close) {
  // The reference keeps the browser alive until the posted task has run, here and in the other
  // methods that post.
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().Post([self, force_close] {
    if (self->closed_) return;
    if (!force_close) {
      self->AskPageToLeave();
      return;
    }
    // At once, and only this browser's own window: its destruction closes the browser
    // (OnViewDestroyed).
    if (HWND window = self->window_; window && IsWindow(window)) {
      // Posted, not sent, so that the callback thread does not wait for the window's own thread.
      PostMessageW(window, WM_CLOSE, 0, 0);
    } else {
      self->CloseNow();
    }
  });
}

void BrowserImpl::SetFocus(bool focus) {
  PostPageCommand("Emulation.setFocusEmulationEnabled", {{"enabled", focus}});
}

void BrowserImpl::SetWindowVisibility(bool visible) {
  // Returns without waiting for the window's thread, and SW_SHOWNA shows the window without
  // activating it.
  if (HWND window = window_) ShowWindowAsync(window, visible ? SW_SHOWNA : SW_HIDE);
  WasHidden(!visible);
}

void BrowserImpl::WasHidden(bool hidden) {
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().Post([self, hidden] { self->SetHidden(hidden); });
}

void BrowserImpl::ShowNotice(const CefString& text, const CefString& button,
                             CefRefPtr<CefTask> on_click) {
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().Post([self, text = text.ToWString(), button = button.ToWString(), on_click] {
    if (self->closed_) return;
    // Replaces the click of an earlier notice; OnViewNoticeButton takes it out again when the
    // button is pressed.
    self->notice_click_ = on_click;
    self->surface_->SetNotice(text, true, button);
  });
}

void BrowserImpl::SetHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  *frames_paused_ = hidden;
  // Frames still on their way are held back by frames_paused_, which the frame sink set in Attach
  // shares; this drops the one already shown.
  if (hidden) surface_->DropFrame();
  SendVisibility();
}

// Commands for the page go through its session, the others through the root session, and are
// skipped while there is none.
void BrowserImpl::SendVisibility() {
  for (const devtools::Command& command :
       devtools::VisibilityCommands(hidden_, window_id_, screencast_started_)) {
    if (command.to == devtools::Command::To::kPage) {
      Send(command.method, command.params);
    } else if (auto root = Engine::Get().root()) {
      root->Send(command.method, command.params);
    }
  }
}

void BrowserImpl::FindWindow() {
  auto root = Engine::Get().root();
  if (!root) return;
  CefRefPtr<BrowserImpl> self = this;
  // The session is captured to tell this target from a later one: window_id_ must not take the
  // window of a target that has been replaced.
  root->Send("Browser.getWindowForTarget", {{"targetId", target_id_}},
             [self, session = session_](const devtools::Message& reply) {
               if (self->session_ != session) return;  // a restart has come in between
               self->window_id_ = devtools::ParseWindowForTarget(reply.result);
               // Hidden before its window was known: it is minimised now.
               if (self->hidden_ && self->window_id_) self->SendVisibility();
             });
}

void BrowserImpl::StartScreencast() {
  // Set for a hidden browser too, though nothing is sent then: SendVisibility hands the flag on,
  // so that showing the browser can take the screencast into account.
  screencast_started_ = true;
  if (!hidden_) Send("Page.startScreencast", devtools::ScreencastParams());
}

CefRefPtr<CefRequestContext> BrowserImpl::GetRequestContext() {
  return CefRequestContext::GetGlobalContext();
}

void BrowserImpl::WasResized() {
  CefRefPtr<BrowserImpl> self = this;
  // SendViewport reads size and scale when it runs, not when it is posted, so after several quick
  // resizes the last task sends the final size.
  Engine::Get().Post([self] { self->SendViewport(); });
}

void BrowserImpl::OnViewResized(int width, int height, UINT dpi) {
  VELMORA_CHECK_ON(Engine::Get().main_thread());
  width_ = width;
  height_ = height;
  dpi_ = dpi;
  WasResized();
}

void BrowserImpl::OnViewInput(const std::string& method, const devtools::Json& params) {
  VELMORA_CHECK_ON(Engine::Get().main_thread());
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().Post([self, method, params] {
    // Pass gives the command back when it may go to the page now. Otherwise nothing is sent here,
    // and ReleaseInput forwards what input_ gives out later.
    if (std::optional<InputCommand> now = self->input_.Pass({method, params}))
      self->PassInput(std::move(*now));
  });
}

void BrowserImpl::ReleaseInput() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  for (InputCommand& command : input_.Release()) PassInput(std::move(command));
}

void BrowserImpl::PassInput(InputCommand command) {
  // Input that comes while no page is attached is dropped.
  if (page_ui_) page_ui_->Input(std::move(command));
}

void BrowserImpl::OnViewPaste(const std::wstring& text) {
  VELMORA_CHECK_ON(Engine::Get().main_thread());
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().Post([self, text] {
    if (self->page_ui_) self->page_ui_->Paste(text);
  });
}

void BrowserImpl::OnViewTasks(HWND window) {
  VELMORA_CHECK_ON(Engine::Get().main_thread());
  // A task's modal loop may see the window destroyed and this browser let go.
  CefRefPtr<BrowserImpl> keep_alive = this;
  std::shared_ptr<WindowTasks> tasks = window_tasks_;
  tasks->RunAll(window);
}

void BrowserImpl::OnViewDestroyed() {
  VELMORA_CHECK_ON(Engine::Get().main_thread());
  // Cleared here at once, so that a CloseBrowser that runs later finds no window to post to and
  // calls CloseNow itself. Whichever CloseNow comes second returns at closed_.
  window_ = nullptr;
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().Post([self] { self->CloseNow(); });
}

void BrowserImpl::OnViewNoticeButton(size_t button) {
  VELMORA_CHECK_ON(Engine::Get().main_thread());
  CefRefPtr<BrowserImpl> self = this;
  // A notice of the client's runs its click; a crashed or hung page comes
  // back on its own; a stopped browser needs the engine.
  Engine::Get().Post([self, button] {
    // The client's click goes first and is taken out before it runs, so one notice runs it at most
    // once. The notice is cleared before Execute, so that one put up by the click itself stays.
    if (CefRefPtr<CefTask> click = std::exchange(self->notice_click_, nullptr)) {
      self->surface_->ClearNotice();
      click->Execute();
    } else if (self->page_crashed_) {
      self->ReloadCrashedPage();
    } else if (self->hang_watch_.ShowsNotice()) {
      self->OnHungPageChoice(button);
    } else {
      Engine::Get().RequestRestart();
    }
  });
}

void BrowserImpl::PostNavigate(const std::string& frame_id, const std::string& url) {
  PostPageCommand("Page.navigate", devtools::NavigateParams(url, frame_id));
}

void BrowserImpl::PostLoadHtml(const std::string& frame_id, const std::string& html,
                               const std::string& url) {
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().Post([self, frame_id, html, url] { self->LoadHtml(frame_id, html, url); });
}

void BrowserImpl::PostEvaluate(const std::string& frame_id, const std::string& script) {
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().Post([self, frame_id, script] { self->Evaluate(frame_id, script); });
}

void BrowserImpl::PostPageCommand(const std::string& method, const devtools::Json& params) {
  CefRefPtr<BrowserImpl> self = this;
  // Whether there is a page is looked at when the task runs: Send drops the command if the browser
  // is detached or closed by then.
  Engine::Get().Post([self, method, params] { self->Send(method, params); });
}

void BrowserImpl::Send(const std::string& method, const devtools::Json& params) {
  if (session_ && !closed_) session_->Send(method, params);
}

void BrowserImpl::SendViewport() {
  // CSS pixels at the window's scale, so that the page is as large as the player's system asks
  // for; its frames come at the browser's scale, the same on the primary monitor. The screen is
  // the one the window is on, which a page may size itself by: the browser reports it as given,
  // in CSS pixels, as a browser on that monitor does (2560 pixels at 150 % are 1707).
  const UINT dpi = dpi_;
  surface_->SetFrameDpi(Engine::Get().browser_dpi(), dpi);
  MONITORINFO monitor = {};
  // GetMonitorInfoW fails unless the size is filled in first.
  monitor.cbSize = sizeof(monitor);
  // With the window already gone this falls back to the primary monitor.
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& screen = monitor.rcMonitor;
  // The screen's size is taken as a difference because a monitor left of the primary one has
  // negative coordinates: from -1920 to 0 is 1920 wide. At 144 dpi the scale is 1.5, so a view
  // 1200 pixels wide is 800 for the page.
  Send("Emulation.setDeviceMetricsOverride",
       devtools::DeviceMetricsParams({.width = PageLength(width_, dpi),
                                      .height = PageLength(height_, dpi),
                                      .screen_width = PageLength(screen.right - screen.left, dpi),
                                      .screen_height = PageLength(screen.bottom - screen.top, dpi),
                                      .device_scale_factor = velmora::ScaleFactor(dpi)}));
}

// target_id_ must already name the new target: it becomes the main frame's id and is used to find
// the window. The setup commands are sent before the target is let run, so that they are in place
// for its first document.
void BrowserImpl::Attach(std::shared_ptr<DevToolsSession> session) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  session_ = std::move(session);
  CefRefPtr<BrowserImpl> self = this;
  // A weak pointer, because the session keeps this sink: a strong one would make the session own
  // itself.
  session_->SetEventSink([self, page = std::weak_ptr(session_)](const devtools::Message& message) {
    if (auto from = page.lock()) self->OnEvent(message, from);
  });
  std::map<std::string, CefRefPtr<FrameImpl>> old_frames;  // of a target before a restart
  {
    std::lock_guard lock(lock_);
    // Swapped out under the lock and invalidated after it is released, so that lock_ is not held
    // while the frames are called.
    old_frames.swap(frames_);
    main_frame_id_ = target_id_;
    frames_[target_id_] = new FrameImpl(this, target_id_, true);
  }
  for (auto& [id, frame] : old_frames) frame->Invalidate();
  decoder_ = std::make_shared<FrameDecoder>(surface_);
  // Captures the decoder and the two shared flags, not the browser. A frame that comes while
  // paused is dropped before it counts as seen.
  session_->SetFrameSink(
      [decoder = decoder_, seen = frame_seen_, paused = frames_paused_](std::string jpeg) {
        if (*paused) return;
        *seen = true;
        decoder->Submit(std::move(jpeg));
      });
  Send("Page.enable", {});
  Send("Page.setLifecycleEventsEnabled", {{"enabled", true}});
  Send("Runtime.enable", {});
  Send("Fetch.enable", devtools::PageFetchParams());
  // Only Network.loadingFailed names the network stack's own error.
  Send("Network.enable", {});
  Send("Inspector.enable", {});
  // The title reaches us from a world of our own, where no page script can
  // call the binding.
  Send("Runtime.addBinding",
       {{"name", devtools::kTitleBinding}, {"executionContextName", devtools::kEngineWorld}});
  Send("Page.addScriptToEvaluateOnNewDocument",
       {{"source", devtools::TitleObserverScript()}, {"worldName", devtools::kEngineWorld}});
  SendViewport();
  // Kept until CloseNow, which breaks the cycle through the send function.
  CefRefPtr<BrowserImpl> self_for_page = this;
  // Once the session is gone, a command sent through this is dropped together with its reply
  // callback, which then does not run.
  const PageUi::Send send_on_page = [session = std::weak_ptr(session_)](
                                        const std::string& method, const devtools::Json& params,
                                        DevToolsSession::Reply reply) {
    if (auto live = session.lock()) live->Send(method, params, std::move(reply));
  };
  // Reads window_ at each call, so the page's native parts get null once the window is destroyed.
  const auto page_window = [self_for_page] { return self_for_page->window_.load(); };
  page_ui_ = std::make_shared<PageUi>(send_on_page, window_tasks_, page_window);
  page_ui_->Attach(target_id_);
  page_downloads_ = std::make_shared<PageDownloads>(send_on_page, window_tasks_, page_window);
  page_downloads_->Attach();
  // Headless pages are never focused unless told so; the player's page is.
  Send("Emulation.setFocusEmulationEnabled", {{"enabled", true}});
  AutoAttachFrames(*session_);
  FindWindow();
  // Comes last: the target waits for this before it runs its page. The browser counts as created
  // only when the answer carries no error.
  session_->Send("Runtime.runIfWaitingForDebugger", {}, [self](const devtools::Message& reply) {
    if (reply.error.empty()) self->OnCreated();
  });
  WatchForHang(session_);
}

void BrowserImpl::OnCreated() {
  if (closed_) return;
  // A restart keeps the same browser object, so the client hears of its
  // creation only once.
  if (!std::exchange(created_, true)) {
    if (auto handler = client_ ? client_->GetLifeSpanHandler() : nullptr)
      handler->OnAfterCreated(this);
  } else {
    surface_->ClearNotice();
  }
  // Sent after OnAfterCreated, so the client knows the browser before its first page starts to
  // load.
  if (!last_url_.empty()) Send("Page.navigate", devtools::NavigateParams(last_url_, ""));
}

// Lets go of everything tied to the current target but keeps client, window and last_url_, so that
// Attach can put the same browser on a new target. Unlike CloseNow it leaves closed_ alone and
// tells the client nothing.
void BrowserImpl::Detach() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (session_) session_->Close();
  session_.reset();
  for (auto& [frame, session] : std::exchange(frame_sessions_, {})) session->Close();
  target_id_.clear();
  window_id_.reset();
  decoder_.reset();
  page_ui_.reset();
  page_downloads_.reset();
  leaving_ = leave_question_open_ = false;
  surface_->DropFrame();
  surface_->SetLoading(false);
  screencast_started_ = false;
  // A new flag instead of a reset one: the old session's frame sink still holds the old flag, so a
  // late frame cannot make the next target look painted.
  frame_seen_ = std::make_shared<std::atomic<bool>>(false);
  document_loads_.Clear();
  hang_watch_.Reset();
  notice_click_ = nullptr;
  loading_ = false;
}

void BrowserImpl::CloseNow() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (closed_) return;
  // Set before the rest: from here on OnEvent ignores events and Send sends nothing, and a second
  // call returns above.
  closed_ = true;
  // Forget may drop the engine's reference, and members are still used after it.
  CefRefPtr<BrowserImpl> keep_alive = this;
  // Done while session_ is still held, because the downloads reach it through a weak pointer and
  // could send nothing afterwards.
  if (page_downloads_) page_downloads_->Abandon();
  for (auto& [frame, session] : std::exchange(frame_sessions_, {})) session->Close();
  if (session_) {
    session_->Close();
    session_.reset();
    // The page's own session is closed by now, so the root session closes the target.
    if (auto root = Engine::Get().root())
      root->Send("Target.closeTarget", {{"targetId", target_id_}});
  }
  decoder_.reset();
  page_ui_.reset();
  notice_click_ = nullptr;
  page_downloads_.reset();
  Engine::Get().Forget(this);
  // A browser that was closed before OnCreated was never announced to the client, so its end is
  // not announced either.
  if (created_) {
    if (auto handler = client_ ? client_->GetLifeSpanHandler() : nullptr)
      handler->OnBeforeClose(this);
  }
  std::map<std::string, CefRefPtr<FrameImpl>> frames;
  {
    std::lock_guard lock(lock_);
    frames.swap(frames_);
  }
  // Comes after OnBeforeClose, so frames the client holds are still valid during that call.
  for (auto& [id, frame] : frames) frame->Invalidate();
}

}  // namespace engine
