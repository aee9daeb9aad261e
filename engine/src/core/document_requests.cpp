// BrowserImpl on the engine's callback thread: the documents its page and frames
// ask for. Fetch pauses each document request on the session of its frame,
// where it is answered: OnBeforeBrowse may cancel it, LoadString answers it
// with HTML; a request let through that then fails is the client's
// OnLoadError, named by the network stack's own error.
#include "api/request_impl.h"
#include "core/browser_impl.h"
#include "core/engine.h"
#include "common/log.h"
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

void BrowserImpl::OnLoadingFinished(const devtools::NetworkLoad& load) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  document_loads_.Finished(load.request_id);
}

void BrowserImpl::OnLoadingFailed(const devtools::NetworkLoad& load) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const std::optional<DocumentLoads::Load> failed = document_loads_.Failed(load.request_id);
  if (!failed) return;
  CefRefPtr<CefFrame> frame = FrameById(failed->frame_id);
  auto handler = client_ ? client_->GetLoadHandler() : nullptr;
  if (!frame || !handler) return;
  const cef_errorcode_t code = NetErrorCodeFromName(load.error_text);
  handler->OnLoadError(this, frame, code, NetErrorName(code), failed->url);
}

void BrowserImpl::LoadHtml(const std::string& frame_id, const std::string& html,
                           const std::string& url) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Answered at the request stage of this navigation (OnDocumentRequest).
  document_loads_.AnswerWithHtml(frame_id, url, html);
  if (auto session = SessionFor(frame_id))
    session->Send("Page.navigate", devtools::NavigateParams(url, frame_id));
}

}  // namespace engine
