// BrowserImpl on the engine's callback thread: the documents its page and frames
// ask for. Fetch pauses each document request on the session of its frame,
// where it is answered: OnBeforeBrowse may cancel it, LoadString answers it
// with HTML; a request let through that then fails is the client's
// OnLoadError, named by the network stack's own error, and HTML given for it
// replaces the browser's own error page once that has committed.
// A site or proxy that asks the player to sign in on the way is answered on
// that session too.
#include "api/request_impl.h"
#include "core/browser_impl.h"
#include "core/engine.h"
#include "common/log.h"
#include "devtools/net_errors.h"
#include "view/sign_in_dialog.h"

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

}  // namespace

void BrowserImpl::OnRequestPaused(const devtools::PausedRequest& paused,
                                  const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  CefRefPtr<FrameImpl> frame =
      FrameFor(paused.frame_id.empty() ? main_frame_id() : paused.frame_id);
  if (paused.at_response) {
    // A failed response carries only a coarse reason ("Failed" for an
    // unsafe port): let the network stack fail it, and report its own error
    // from Network.loadingFailed.
    if (paused.error_reason.empty())
      document_loads_.SetStatus(frame->devtools_id(), paused.status_code);
    from->Send("Fetch.continueRequest", {{"requestId", paused.request_id}});
  } else {
    OnDocumentRequest(paused, frame, *from);
  }
}

// Answered on `from`, the session whose Fetch paused it.
void BrowserImpl::OnDocumentRequest(const devtools::PausedRequest& paused,
                                    CefRefPtr<FrameImpl> frame, DevToolsSession& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const std::string& frame_id = frame->devtools_id();
  if (std::optional<std::string> html = document_loads_.TakeHtml(frame_id, paused.url)) {
    from.Send("Fetch.fulfillRequest", devtools::FulfillHtmlParams(paused.request_id, *html));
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
    document_loads_.Started(paused.network_id, {frame_id, paused.url});
    from.Send("Fetch.continueRequest", {{"requestId", paused.request_id}});
  }
}

void BrowserImpl::OnAuthRequired(const devtools::AuthRequest& request,
                                 const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // The answer goes to this one request: the browser sends the credentials to the origin that
  // asked and keeps them as long as it keeps its own; nothing of them stays here.
  const auto answer = [request_id = request.request_id, asker = std::weak_ptr(from)](
                          const std::optional<devtools::Credentials>& credentials) {
    if (auto live = asker.lock())
      live->Send("Fetch.continueWithAuth",
                 devtools::ContinueWithAuthParams(request_id, credentials));
  };
  HWND window = window_;
  if (!window) {
    answer(std::nullopt);
    return;
  }
  CefRefPtr<BrowserImpl> self = this;
  window_tasks_->Post(window, [self, request, answer](HWND window) {
    std::optional<devtools::Credentials> credentials = ShowSignInDialog(window, request);
    Engine::Get().Post([self, answer, credentials = std::move(credentials)] {
      if (!self->closed_) answer(credentials);
    });
  });
}

void BrowserImpl::OnLoadingFinished(const devtools::NetworkLoad& load) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  document_loads_.Finished(load.request_id);
}

void BrowserImpl::OnLoadingFailed(const devtools::NetworkLoad& load) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const std::optional<DocumentLoads::Load> failed = document_loads_.Failed(load.request_id);
  if (!failed) return;
  const cef_errorcode_t code = NetErrorCodeFromName(load.error_text);
  // Every failure but an abort commits the browser's own error page next.
  if (code != ERR_ABORTED) document_loads_.ExpectErrorPage(failed->frame_id, failed->url);
  CefRefPtr<CefFrame> frame = FrameById(failed->frame_id);
  auto handler = client_ ? client_->GetLoadHandler() : nullptr;
  if (!frame || !handler) return;
  handler->OnLoadError(this, frame, code, NetErrorName(code), failed->url);
}

void BrowserImpl::LoadHtml(const std::string& frame_id, const std::string& html,
                           const std::string& url) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Answered at the request stage of this navigation (OnDocumentRequest).
  document_loads_.AnswerWithHtml(frame_id, url, html);
  if (document_loads_.AwaitsErrorPage(frame_id, url)) return;  // ReplaceErrorPage
  if (auto session = SessionFor(frame_id))
    session->Send("Page.navigate", devtools::NavigateParams(url, frame_id));
}

void BrowserImpl::ReplaceErrorPage(const std::string& frame_id, const std::string& failed_url) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // From the error page itself, so that the failed address keeps one entry in the history: a
  // navigation from outside may reach the browser before the error page's commit does and add a
  // second entry, to which Back would return and fail again.
  Evaluate(frame_id, "location.replace(" + devtools::Json(failed_url).dump() + ")");
}

}  // namespace engine
