// BrowserImpl on the engine's UI thread: the page's DevTools events turned
// into the client's handler callbacks.
#include "api/request_impl.h"
#include "core/browser_impl.h"
#include "core/engine.h"
#include "core/log.h"
#include "devtools/net_errors.h"

namespace engine {

namespace {

CefRefPtr<CefRequest> DocumentRequest(const devtools::PausedRequest& paused, bool main_frame) {
  CefRefPtr<RequestImpl> request = new RequestImpl();
  request->SetURL(paused.url);
  request->SetMethod(paused.method.empty() ? "GET" : paused.method);
  request->SetResourceType(main_frame ? RT_MAIN_FRAME : RT_SUB_FRAME);
  request->SetTransitionType(main_frame ? TT_EXPLICIT : TT_AUTO_SUBFRAME);
  request->SetReadOnly();
  return request.get();
}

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

void BrowserImpl::OnEvent(const devtools::Message& message,
                          const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  if (closed_) return;
  const std::string& method = message.method;
  const devtools::Json& params = message.params;
  if (params.contains("frameId")) NoteFrameSession(params.value("frameId", ""), from);
  if (method == "Fetch.requestPaused") {
    OnRequestPaused(params, *from);
  } else if (method == "Target.attachedToTarget") {
    OnTargetAttached(params);
  } else if (method == "Target.detachedFromTarget") {
    OnTargetDetached(params);
  } else if (method == "Page.frameNavigated") {
    OnFrameNavigated(params);
  } else if (method == "Page.frameAttached") {
    FrameFor(params.value("frameId", ""), params.value("parentFrameId", ""));
  } else if (method == "Page.frameDetached") {
    OnFrameDetached(params);
  } else if (method == "Page.frameStartedLoading") {
    OnLoadingChanged(params, true);
  } else if (method == "Page.frameStoppedLoading") {
    OnLoadingChanged(params, false);
  } else if (method == "Page.lifecycleEvent") {
    OnLifecycleEvent(params);
  } else if (method == "Network.loadingFailed") {
    OnLoadingFailed(params);
  } else if (method == "Network.loadingFinished") {
    document_loads_.erase(params.value("requestId", ""));
  } else if (method == "Page.windowOpen") {
    OnWindowOpen(params);
  } else if (method == "Runtime.bindingCalled" && from == session_) {
    OnBindingCalled(params);
  } else if (method == "Runtime.consoleAPICalled") {
    OnConsoleApiCalled(params);
  } else if (method == "Inspector.targetCrashed") {
    OnPageCrashed();
  }
}

void BrowserImpl::OnPageCrashed() {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  Log("the page of browser " + std::to_string(identifier_) + " crashed");
  page_crashed_ = true;
  notice_click_ = nullptr;
  loading_ = false;
  surface_->DropFrame();
  surface_->SetNotice(
      L"This page stopped working.\r\n\r\nClick Reload, or anywhere here, to "
      L"load it again.",
      true, L"Reload");
}

void BrowserImpl::ReloadCrashedPage() {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  if (!page_crashed_ || closed_) return;
  page_crashed_ = false;
  surface_->SetNotice(L"Loading the page again...", false);
  // A new renderer comes with the navigation; the screencast starts anew on it.
  screencast_started_ = false;
  Send("Page.navigate", devtools::NavigateParams(last_url_, ""));
}

CefRefPtr<FrameImpl> BrowserImpl::FrameFor(const std::string& devtools_id,
                                           const std::string& parent_id) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  std::lock_guard lock(lock_);
  auto& frame = frames_[devtools_id];
  if (!frame) frame = new FrameImpl(this, devtools_id, devtools_id == main_frame_id_);
  if (!parent_id.empty()) frame->SetParent(parent_id);
  return frame;
}

void BrowserImpl::OnRequestPaused(const devtools::Json& params, DevToolsSession& from) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const std::optional<devtools::PausedRequest> paused = devtools::ParseRequestPaused(params);
  if (!paused) {
    Log("ignored a paused request without an id");
    return;
  }
  CefRefPtr<FrameImpl> frame =
      FrameFor(paused->frame_id.empty() ? main_frame_id() : paused->frame_id);
  if (paused->at_response) {
    // A failed response carries only a coarse reason ("Failed" for an
    // unsafe port): let the network stack fail it, and report its own error
    // from Network.loadingFailed.
    if (paused->error_reason.empty()) status_codes_[frame->devtools_id()] = paused->status_code;
    from.Send("Fetch.continueRequest", {{"requestId", paused->request_id}});
  } else {
    OnDocumentRequest(*paused, frame, from);
  }
}

// Answered on `from`, the session whose Fetch paused it.
void BrowserImpl::OnDocumentRequest(const devtools::PausedRequest& paused,
                                    CefRefPtr<FrameImpl> frame, DevToolsSession& from) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const std::string& frame_id = frame->devtools_id();
  if (auto html = pending_html_.find(frame_id);
      html != pending_html_.end() && html->second.url == paused.url) {
    from.Send("Fetch.fulfillRequest",
              devtools::FulfillHtmlParams(paused.request_id, html->second.html));
    pending_html_.erase(html);
    return;
  }
  auto handler = client_ ? client_->GetRequestHandler() : nullptr;
  const bool cancel = handler && handler->OnBeforeBrowse(this, frame.get(),
                                                         DocumentRequest(paused, frame->IsMain()),
                                                         paused.is_redirect);
  if (closed_) return;
  if (cancel) {
    from.Send("Fetch.failRequest", devtools::FailRequestParams(paused.request_id, "Aborted"));
  } else {
    document_loads_[paused.network_id] = {frame_id, paused.url};
    from.Send("Fetch.continueRequest", {{"requestId", paused.request_id}});
  }
}

void BrowserImpl::OnLoadingFailed(const devtools::Json& params) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const auto load = document_loads_.find(params.value("requestId", ""));
  if (load == document_loads_.end()) return;
  const DocumentLoad failed = load->second;
  document_loads_.erase(load);
  const cef_errorcode_t code = NetErrorCodeFromName(params.value("errorText", ""));
  // Every failure but an abort commits the browser's own error page next.
  if (code != ERR_ABORTED) error_pages_due_[failed.frame_id] = failed.url;
  CefRefPtr<CefFrame> frame = FrameById(failed.frame_id);
  auto handler = client_ ? client_->GetLoadHandler() : nullptr;
  if (!frame || !handler) return;
  handler->OnLoadError(this, frame, code, NetErrorName(code), failed.url);
}

void BrowserImpl::LoadHtml(const std::string& frame_id, const std::string& html,
                           const std::string& url) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  // Answered at the request stage of this navigation (OnDocumentRequest).
  pending_html_[frame_id] = {url, html};
  // A page for a failed load waits for the browser's own error page (OnCommitAfterFailedLoad).
  if (const auto due = error_pages_due_.find(frame_id);
      due != error_pages_due_.end() && due->second == url)
    return;
  if (auto session = SessionFor(frame_id))
    session->Send("Page.navigate", devtools::NavigateParams(url, frame_id));
}

void BrowserImpl::OnCommitAfterFailedLoad(const devtools::NavigatedFrame& navigated) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const auto due = error_pages_due_.find(navigated.frame_id);
  if (due == error_pages_due_.end()) return;
  const std::string failed_url = due->second;
  error_pages_due_.erase(due);
  const auto html = pending_html_.find(navigated.frame_id);
  if (html == pending_html_.end() || html->second.url != failed_url) return;
  if (navigated.unreachable_url != failed_url) {
    // The frame went elsewhere instead: the page for the failed address is not wanted there.
    pending_html_.erase(html);
    return;
  }
  // Replaced from the error page itself, the failed address keeps one entry in the history, the
  // page's: a navigation from outside could reach the browser before the error page's commit and
  // add a second entry, to which Back would return and fail again.
  Evaluate(navigated.frame_id, "location.replace(" + devtools::Json(failed_url).dump() + ")");
}

void BrowserImpl::Evaluate(const std::string& frame_id, const std::string& script) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  if (frame_id.empty() || frame_id == main_frame_id()) {
    Send("Runtime.evaluate", {{"expression", script}});
    return;
  }
  // A sub-frame's own context: a world of the engine's in that frame.
  std::shared_ptr<DevToolsSession> session = SessionFor(frame_id);
  if (!session) return;
  session->Send("Page.createIsolatedWorld", {{"frameId", frame_id}},
                [session, script](const devtools::Message& reply) {
                  if (!reply.result.contains("executionContextId")) return;
                  session->Send(
                      "Runtime.evaluate",
                      {{"expression", script}, {"contextId", reply.result["executionContextId"]}});
                });
}

void BrowserImpl::OnFrameNavigated(const devtools::Json& params) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const std::optional<devtools::NavigatedFrame> navigated = devtools::ParseFrameNavigated(params);
  if (!navigated) return;
  CefRefPtr<FrameImpl> frame = FrameFor(navigated->frame_id, navigated->parent_id);
  frame->Update(navigated->parent_id, navigated->name, navigated->url);
  OnCommitAfterFailedLoad(*navigated);
  auto load_handler = client_ ? client_->GetLoadHandler() : nullptr;
  if (load_handler) load_handler->OnLoadStart(this, frame.get());
  if (!frame->IsMain()) return;
  has_document_ = true;
  notice_click_ = nullptr;
  if (!page_crashed_) surface_->ClearNotice();
  // Every new target commits an empty document first; not a place to return to.
  if (navigated->url != "about:blank") last_url_ = navigated->url;
  if (auto display = client_ ? client_->GetDisplayHandler() : nullptr) {
    display->OnAddressChange(this, frame.get(), navigated->url);
  }
  // Headless screencast starts only once a document has committed.
  if (!screencast_started_) StartScreencast();
  RefreshHistory();
}

void BrowserImpl::OnFrameDetached(const devtools::Json& params) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const std::string frame_id = params.value("frameId", "");
  CefRefPtr<FrameImpl> frame;
  {
    std::lock_guard lock(lock_);
    const auto found = frames_.find(frame_id);
    if (found == frames_.end() || frame_id == main_frame_id_) return;
    frame = found->second;
    frames_.erase(found);
  }
  error_pages_due_.erase(frame_id);
  pending_html_.erase(frame_id);
  frame->Invalidate();
}

void BrowserImpl::OnLoadingChanged(const devtools::Json& params, bool loading) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  if (params.value("frameId", "") != main_frame_id()) return;
  loading_ = loading;
  surface_->SetLoading(loading);
  if (auto handler = client_ ? client_->GetLoadHandler() : nullptr) {
    handler->OnLoadingStateChange(this, loading, can_go_back_, can_go_forward_);
  }
}

void BrowserImpl::OnLifecycleEvent(const devtools::Json& params) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const std::string name = params.value("name", "");
  const std::string frame_id = params.value("frameId", "");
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
  const auto status = status_codes_.find(frame_id);
  handler->OnLoadEnd(this, frame, status == status_codes_.end() ? 200 : status->second);
}

void BrowserImpl::OnWindowOpen(const devtools::Json& params) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const std::optional<devtools::WindowOpen> open = devtools::ParseWindowOpen(params);
  auto handler = client_ ? client_->GetLifeSpanHandler() : nullptr;
  if (!open || !handler) return;
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client = client_;
  CefBrowserSettings settings;
  bool no_javascript_access = false;
  // The popup itself is held and closed by the engine whatever the answer:
  // this engine opens no popup windows.
  // The browser's own flag stays true for a while after a click; only the
  // first popup of each click or key press counts as the player's.
  const bool user_gesture = open->user_gesture && unspent_gestures_ > 0;
  if (user_gesture) --unspent_gestures_;
  handler->OnBeforePopup(this, GetMainFrame(), open->url, open->window_name,
                         open->features.empty() ? WOD_NEW_FOREGROUND_TAB : WOD_NEW_POPUP,
                         user_gesture, PopupFeatures(open->features), window_info, client, settings,
                         &no_javascript_access);
}

void BrowserImpl::OnBindingCalled(const devtools::Json& params) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  const std::optional<devtools::BindingCall> call = devtools::ParseBindingCalled(params);
  if (!call || call->name != devtools::kTitleBinding) return;
  if (auto handler = client_ ? client_->GetDisplayHandler() : nullptr) {
    handler->OnTitleChange(this, call->payload);
  }
}

void BrowserImpl::OnConsoleApiCalled(const devtools::Json& params) {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  auto handler = client_ ? client_->GetDisplayHandler() : nullptr;
  if (!handler) return;
  std::string text;
  for (const auto& argument : params.value("args", devtools::Json::array())) {
    if (!argument.is_object()) continue;
    if (!text.empty()) text += ' ';
    const auto value = argument.find("value");
    text += value != argument.end()
                ? (value->is_string() ? value->get<std::string>() : value->dump())
                : argument.value("description", "");
  }
  handler->OnConsoleMessage(this, text, "", 0);
}

void BrowserImpl::RefreshHistory() {
  VELMORA_CHECK_ON(Engine::Get().ui_thread());
  if (!session_) return;
  CefRefPtr<BrowserImpl> self = this;
  session_->Send("Page.getNavigationHistory", {}, [self](const devtools::Message& reply) {
    const int current = reply.result.value("currentIndex", 0);
    const auto entries = reply.result.value("entries", devtools::Json::array());
    self->can_go_back_ = current > 0;
    self->can_go_forward_ = current + 1 < static_cast<int>(entries.size());
  });
}

}  // namespace engine
