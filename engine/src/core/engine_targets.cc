// Engine: page targets and their sessions. Each browser gets a target of its
// own; the browser attaches it (auto-attach, flattened) on a session of its
// own, which may come before or after the reply that names the target.
#include "core/engine.h"
#include "common/log.h"

namespace engine {

const Engine::RootEvents Engine::kRootSessionEvents = {
    RootEvents::On<devtools::ParseAttachedToTarget, &Engine::OnTargetAttached>(
        "Target.attachedToTarget"),
    RootEvents::On<devtools::ParseDetachedFromTarget, &Engine::OnTargetDetached>(
        "Target.detachedFromTarget"),
};

bool Engine::TakesEvent(std::string_view method) {
  // Frames go to the decoder from the receive thread itself (core/devtools_connection.h).
  return method == "Page.screencastFrame" || AnyEventTableTakes(method);
}

void Engine::OnRootEvent(const devtools::Message& message) {
  VELMORA_CHECK_ON(callback_thread_);
  kRootSessionEvents.Dispatch(*this, message);
}

void Engine::OnTargetAttached(const devtools::AttachedTarget& target) {
  VELMORA_CHECK_ON(callback_thread_);
  if (!connection_) return;
  std::shared_ptr<DevToolsSession> session = connection_->AddSession(target.session_id);
  if (agent_.TakeAttached(target.target_id, session)) return;
  if (target.type != "page") {
    // Not ours (a worker, the browser's own UI): let it run, keep nothing of it.
    session->Send("Runtime.runIfWaitingForDebugger", {});
    session->Close();
    return;
  }
  if (auto ours = by_target_.find(target.target_id); ours != by_target_.end()) {
    ours->second->Attach(std::move(session));
  } else if (!target.opener_id.empty()) {
    const auto opener = by_target_.find(target.opener_id);
    ClosePopupBeforeItRuns(std::move(session), target.target_id,
                           opener != by_target_.end() ? opener->second : nullptr);
  } else {
    unclaimed_[target.target_id] = std::move(session);
  }
}

namespace {

constexpr unsigned kPopupCloseMs = 2000;

// A popup on its way out. The opener's input waits while the popup waits for
// the debugger (the renderer they may share drops input meanwhile); the
// popup's target goes once its document request has been failed, or after a
// while when it asks for none (about:blank, a javascript: URL). Closing it
// earlier would let a request it still holds go through.
struct ClosingPopup {
  std::shared_ptr<DevToolsSession> session;
  std::shared_ptr<DevToolsSession> root;
  std::string target_id;
  CefRefPtr<BrowserImpl> opener;
  bool input_released = false;
  bool closed = false;

  void ReleaseInput() {
    if (std::exchange(input_released, true) || !opener) return;
    opener->ReleaseInput();
  }
  void Close() {
    if (std::exchange(closed, true)) return;
    root->Send("Target.closeTarget", {{"targetId", target_id}});
    session->Close();
    ReleaseInput();
  }
};

}  // namespace

// This engine opens no popup windows: the opener's handler hears of each one
// (OnBeforePopup, from the opener's Page.windowOpen), and the popup's own
// target never runs as a page: while it still waits for the debugger its
// scripts are switched off (a javascript: URL's included) and Fetch holds its
// document request, which is then failed.
void Engine::ClosePopupBeforeItRuns(std::shared_ptr<DevToolsSession> popup,
                                    const std::string& target_id, CefRefPtr<BrowserImpl> opener) {
  VELMORA_CHECK_ON(callback_thread_);
  auto closing = std::make_shared<ClosingPopup>(ClosingPopup{popup, root(), target_id, opener});
  if (opener) opener->HoldInput();
  popup->SetEventSink([closing](const devtools::Message& message) {
    if (message.method != "Fetch.requestPaused") return;
    const std::optional<devtools::PausedRequest> paused =
        devtools::ParseRequestPaused(message.params);
    if (!paused) return;
    closing->session->Send("Fetch.failRequest",
                           devtools::FailRequestParams(paused->request_id, "Aborted"),
                           [closing](const devtools::Message&) { closing->Close(); });
  });
  // The popup runs only once both are answered. The renderer answers the
  // first itself, and may come to it only after the javascript: URL of a
  // popup that the browser has let run already (whose alert then blocks the
  // renderer it shares with the opener).
  auto run_once_answered = [closing,
                            answers_left = std::make_shared<int>(2)](const devtools::Message&) {
    if (--*answers_left > 0) return;
    // A popup in the opener's renderer answers at once; one of its own only
    // once its navigation goes on, which Fetch holds.
    closing->session->Send("Runtime.runIfWaitingForDebugger", {},
                           [closing](const devtools::Message&) { closing->ReleaseInput(); });
  };
  popup->Send("Emulation.setScriptExecutionDisabled", {{"value", true}}, run_once_answered);
  popup->Send("Fetch.enable", devtools::DocumentFetchPatterns(), run_once_answered);
  PostDelayed([closing] { closing->Close(); }, kPopupCloseMs);
}

void Engine::OnTargetDetached(const devtools::DetachedTarget& detached) {
  VELMORA_CHECK_ON(callback_thread_);
  std::shared_ptr<DevToolsSession> session =
      connection_ ? connection_->FindSession(detached.session_id) : nullptr;
  if (!session) return;
  session->Close();
  for (auto& browser : std::vector(browsers_)) {
    if (browser->session() == session) browser->OnPageGone();
  }
}

void Engine::StartBrowser(CefRefPtr<BrowserImpl> browser) {
  VELMORA_CHECK_ON(callback_thread_);
  switch (state_) {
    case State::kRunning:
      break;
    case State::kStarting:
      waiting_.push_back(browser);
      return;
    case State::kUnavailable:
      ShowNotice(*browser);
      if (CanRestart()) waiting_.push_back(browser);
      return;
    default:
      return;
  }
  if (browser->closed()) return;
  browsers_.push_back(browser);
  CreateTarget(browser);
}

void Engine::CreateTarget(CefRefPtr<BrowserImpl> browser) {
  VELMORA_CHECK_ON(callback_thread_);
  std::shared_ptr<DevToolsSession> root_session = root();
  root_session->Send("Target.createTarget", devtools::CreateTargetParams(),
                     [this, browser, root_session](const devtools::Message& reply) {
                       const std::string target = devtools::StringAt(reply.result, "targetId");
                       if (target.empty() || root_session != root()) {
                         Log("no target for a browser: " + reply.error);
                         return;
                       }
                       browser->SetTarget(target);
                       if (browser->closed()) {
                         root_session->Send("Target.closeTarget", {{"targetId", target}});
                         return;
                       }
                       by_target_[target] = browser;
                       if (auto early = unclaimed_.find(target); early != unclaimed_.end()) {
                         browser->Attach(std::move(early->second));
                         unclaimed_.erase(early);
                       }
                     });
}

void Engine::ReplaceTarget(CefRefPtr<BrowserImpl> browser) {
  VELMORA_CHECK_ON(callback_thread_);
  std::erase_if(by_target_, [&browser](const auto& entry) { return entry.second == browser; });
  if (state_ == State::kRunning && !browser->closed()) CreateTarget(browser);
}

void Engine::Forget(BrowserImpl* browser) {
  VELMORA_CHECK_ON(callback_thread_);
  std::erase_if(browsers_, [browser](const auto& open) { return open.get() == browser; });
  std::erase_if(by_target_, [browser](const auto& entry) { return entry.second.get() == browser; });
}

}  // namespace engine
