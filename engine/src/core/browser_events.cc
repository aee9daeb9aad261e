// BrowserImpl on the engine's callback thread: the events of the page and of its
// frames, one table entry each, turned into the client's handler callbacks.
#include "core/browser_impl.h"
#include "core/engine.h"
#include "common/log.h"

namespace engine {

namespace {

CefPopupFeatures PopupFeatures(const std::vector<std::string>& features) {
  CefPopupFeatures popup;
  popup.menuBarVisible = popup.statusBarVisible = popup.toolBarVisible = 1;
  popup.locationBarVisible = popup.scrollbarsVisible = popup.resizable = 1;
  for (const auto& feature : features) {
    const size_t equals = feature.find('=');
    const std::string name = feature.substr(0, equals);
    const int value = equals == std::string::npos ? 1 : std::atoi(feature.c_str() + equals + 1);
    if (name == "left") popup.x = value, popup.xSet = 1;
    if (name == "top") popup.y = value, popup.ySet = 1;
    if (name == "width") popup.width = value, popup.widthSet = 1;
    if (name == "height") popup.height = value, popup.heightSet = 1;
  }
  return popup;
}

}  // namespace

const BrowserImpl::Events BrowserImpl::kPageEvents = {
    Events::On<devtools::ParseRequestPaused, &BrowserImpl::OnRequestPaused>("Fetch.requestPaused"),
    Events::On<devtools::ParseAttachedToTarget, &BrowserImpl::OnTargetAttached>(
        "Target.attachedToTarget"),
    Events::On<devtools::ParseDetachedFromTarget, &BrowserImpl::OnTargetDetached>(
        "Target.detachedFromTarget"),
    Events::On<devtools::ParseFrameNavigated, &BrowserImpl::OnFrameNavigated>(
        "Page.frameNavigated"),
    Events::On<devtools::ParseFrameEvent, &BrowserImpl::OnFrameAttached>("Page.frameAttached"),
    Events::On<devtools::ParseFrameEvent, &BrowserImpl::OnFrameDetached>("Page.frameDetached"),
    Events::On<devtools::ParseFrameEvent, &BrowserImpl::OnFrameStartedLoading>(
        "Page.frameStartedLoading"),
    Events::On<devtools::ParseFrameEvent, &BrowserImpl::OnFrameStoppedLoading>(
        "Page.frameStoppedLoading"),
    Events::On<devtools::ParseLifecycleEvent, &BrowserImpl::OnLifecycleEvent>(
        "Page.lifecycleEvent"),
    Events::On<devtools::ParseNetworkLoad, &BrowserImpl::OnLoadingFailed>("Network.loadingFailed"),
    Events::On<devtools::ParseNetworkLoad, &BrowserImpl::OnLoadingFinished>(
        "Network.loadingFinished"),
    Events::On<devtools::ParseWindowOpen, &BrowserImpl::OnWindowOpen>("Page.windowOpen"),
    Events::On<devtools::ParseBindingCalled, &BrowserImpl::OnBindingCalled>(
        "Runtime.bindingCalled"),
    Events::On<devtools::ParseConsoleApiCalled, &BrowserImpl::OnConsoleApiCalled>(
        "Runtime.consoleAPICalled"),
    Events::On<devtools::ParseNoParams, &BrowserImpl::OnPageCrashed>("Inspector.targetCrashed"),
    Events::On<devtools::ParseAuthRequired, &BrowserImpl::OnAuthRequired>("Fetch.authRequired"),
    Events::On<devtools::ParseJavascriptDialogOpening, &BrowserImpl::OnDialogOpening>(
        "Page.javascriptDialogOpening"),
    Events::On<devtools::ParseJavascriptDialogClosed, &BrowserImpl::OnDialogClosed>(
        "Page.javascriptDialogClosed"),
};

void BrowserImpl::OnEvent(const devtools::Message& message,
                          const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (closed_) return;
  // The page's native parts and its downloads hear the page's own session first.
  if (from == session_ && page_ui_) page_ui_->OnEvent(message);
  if (from == session_ && page_downloads_) page_downloads_->OnEvent(message);
  page_world_.OnEvent(message, from);
  NoteFrameSession(devtools::StringAt(message.params, "frameId"), from);
  kPageEvents.Dispatch(*this, message, from);
}

void BrowserImpl::OnPageCrashed(const devtools::NoParams&) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  Log("the page of browser " + std::to_string(identifier_) + " crashed");
  ShowPageStopped();
}

void BrowserImpl::OnPageLost() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  Log("the page of browser " + std::to_string(identifier_) + " went away unasked");
  // Its window and client stay; Reload brings the page back on a target of its own.
  Detach();
  ShowPageStopped();
}

void BrowserImpl::ShowPageStopped() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  page_crashed_ = true;
  hang_watch_.Reset();
  notice_click_ = nullptr;
  loading_ = false;
  surface_->DropFrame();
  surface_->SetNotice(
      L"This page stopped working.\r\n\r\nClick Reload, or anywhere here, to "
      L"load it again.",
      true, L"Reload");
}

void BrowserImpl::ReloadCrashedPage() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (!page_crashed_ || closed_) return;
  page_crashed_ = false;
  surface_->SetNotice(kReloadingNotice, false);
  if (!session_) {
    // The target itself is gone: a new one, attached as after a restart, loads the last address.
    Engine::Get().ReplaceTarget(this);
    return;
  }
  // A new renderer comes with the navigation; the screencast starts anew on it.
  screencast_started_ = false;
  Send("Page.navigate", devtools::NavigateParams(last_url_, ""));
}

void BrowserImpl::OnFrameNavigated(const devtools::NavigatedFrame& navigated) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  CefRefPtr<FrameImpl> frame = FrameFor(navigated.frame_id, navigated.parent_id);
  frame->Update(navigated.parent_id, navigated.name, navigated.url);
  if (const std::optional<std::string> failed =
          document_loads_.Committed(navigated.frame_id, navigated.unreachable_url))
    ReplaceErrorPage(navigated.frame_id, *failed);
  auto load_handler = client_ ? client_->GetLoadHandler() : nullptr;
  if (load_handler) load_handler->OnLoadStart(this, frame.get());
  if (!frame->IsMain()) return;
  has_document_ = true;
  hang_watch_.Reset();  // a new document, maybe of a new renderer
  notice_click_ = nullptr;
  if (!page_crashed_) surface_->ClearNotice();
  // Every new target commits an empty document first; not a place to return to.
  if (navigated.url != "about:blank") last_url_ = navigated.url;
  if (auto display = client_ ? client_->GetDisplayHandler() : nullptr) {
    display->OnAddressChange(this, frame.get(), navigated.url);
  }
  // Headless screencast starts only once a document has committed.
  if (!screencast_started_) StartScreencast();
  // Each document needs a frame of its own: one that painted before this commit's frames came
  // (a page that is all frames of another site, say) has its screencast started anew at first
  // paint or load.
  *frame_seen_ = false;
  RefreshHistory();
}

void BrowserImpl::OnFrameAttached(const devtools::FrameEvent& event) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  FrameFor(event.frame_id, event.parent_id);
}

void BrowserImpl::OnFrameDetached(const devtools::FrameEvent& event) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // A frame that moved to a renderer of its own is the same frame, with the
  // page it shows and its parent: its own session speaks for it from now on
  // (and may have done so already, since the two sessions are not in step).
  if (event.swapped) return;
  CefRefPtr<FrameImpl> frame;
  {
    std::lock_guard lock(lock_);
    const auto found = frames_.find(event.frame_id);
    if (found == frames_.end() || event.frame_id == main_frame_id_) return;
    frame = found->second;
    frames_.erase(found);
  }
  document_loads_.ForgetFrame(event.frame_id);
  frame->Invalidate();
}

void BrowserImpl::OnFrameStartedLoading(const devtools::FrameEvent& event) {
  SetMainFrameLoading(event.frame_id, true);
}

void BrowserImpl::OnFrameStoppedLoading(const devtools::FrameEvent& event) {
  SetMainFrameLoading(event.frame_id, false);
}

void BrowserImpl::SetMainFrameLoading(const std::string& frame_id, bool loading) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (frame_id != main_frame_id()) return;
  loading_ = loading;
  surface_->SetLoading(loading);
  if (auto handler = client_ ? client_->GetLoadHandler() : nullptr) {
    handler->OnLoadingStateChange(this, loading, can_go_back_, can_go_forward_);
  }
}

void BrowserImpl::OnLifecycleEvent(const devtools::LifecycleEvent& event) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const std::string& name = event.name;
  const std::string& frame_id = event.frame_id;
  if ((name == "firstPaint" || name == "load") && frame_id == main_frame_id() && !*frame_seen_ &&
      !hidden_) {
    // A page that painted before the screencast began and never changes
    // again would send no frame: starting it anew captures the page as it is.
    Send("Page.stopScreencast", {});
    Send("Page.startScreencast", devtools::ScreencastParams());
  }
  if (name != "load") return;
  CefRefPtr<CefFrame> frame = FrameById(frame_id);
  auto handler = client_ ? client_->GetLoadHandler() : nullptr;
  if (!frame || !handler) return;
  handler->OnLoadEnd(this, frame, document_loads_.StatusOf(frame_id));
}

void BrowserImpl::OnWindowOpen(const devtools::WindowOpen& open) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  auto handler = client_ ? client_->GetLifeSpanHandler() : nullptr;
  if (!handler) return;
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client = client_;
  CefBrowserSettings settings;
  bool no_javascript_access = false;
  // The popup itself is held and closed by the engine whatever the answer:
  // this engine opens no popup windows.
  const bool user_gesture = input_.SpendGesture(open.user_gesture);
  handler->OnBeforePopup(this, GetMainFrame(), open.url, open.window_name,
                         open.features.empty() ? WOD_NEW_FOREGROUND_TAB : WOD_NEW_POPUP,
                         user_gesture, PopupFeatures(open.features), window_info, client, settings,
                         &no_javascript_access);
}

void BrowserImpl::OnBindingCalled(const devtools::BindingCall& call,
                                  const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // The title observer runs in the top document only, on the page's session.
  if (from != session_ || call.name != devtools::kTitleBinding) return;
  if (auto handler = client_ ? client_->GetDisplayHandler() : nullptr) {
    handler->OnTitleChange(this, call.payload);
  }
}

void BrowserImpl::OnConsoleApiCalled(const devtools::ConsoleCall& call) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (auto handler = client_ ? client_->GetDisplayHandler() : nullptr)
    handler->OnConsoleMessage(this, call.text, "", 0);
}

void BrowserImpl::RefreshHistory() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (!session_) return;
  CefRefPtr<BrowserImpl> self = this;
  session_->Send("Page.getNavigationHistory", {}, [self](const devtools::Message& reply) {
    const devtools::NavigationHistory history = devtools::ParseNavigationHistory(reply.result);
    self->can_go_back_ = history.current_index > 0;
    self->can_go_forward_ = history.current_index + 1 < history.entry_count;
  });
}

}  // namespace engine
