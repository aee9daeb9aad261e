#include "core/popup_holder.h"

#include "core/engine.h"
#include "core/log.h"

namespace engine {

namespace {

constexpr unsigned kPopupCloseMs = 2000;

}  // namespace

void PopupHolder::Hold(std::shared_ptr<DevToolsSession> root,
                       std::shared_ptr<DevToolsSession> popup, const std::string& target_id) {
  root_ = std::move(root);
  const std::string session_id = popup->id();
  popup->SetEventSink(
      [this, session_id](const devtools::Message& message) { OnEvent(session_id, message); });
  // Both at once: the popup waits for the debugger, and Fetch has to be on
  // before it runs; waiting for one reply before the other deadlocks.
  popup->Send("Fetch.enable",
              {{"patterns", {{{"urlPattern", "*"}, {"resourceType", "Document"}}}}});
  popup->Send("Runtime.runIfWaitingForDebugger", {});
  held_[session_id] = Held{std::move(popup), target_id};
  // A popup that loads nothing (about:blank) is closed all the same.
  Engine::Get().PostDelayed([this, session_id] { Close(session_id); }, kPopupCloseMs);
}

void PopupHolder::OnEvent(const std::string& session_id, const devtools::Message& message) {
  const auto held = held_.find(session_id);
  if (message.method != "Fetch.requestPaused" || held == held_.end()) return;
  held->second.session->Send(
      "Fetch.failRequest",
      devtools::FailRequestParams(message.params.value("requestId", ""), "Aborted"),
      [this, session_id](const devtools::Message&) { Close(session_id); });
  Log("held a popup, target " + held->second.target_id);
}

void PopupHolder::Close(const std::string& session_id) {
  const auto held = held_.find(session_id);
  if (held == held_.end()) return;
  if (root_) root_->Send("Target.closeTarget", {{"targetId", held->second.target_id}});
  held->second.session->Close();
  held_.erase(held);
}

void PopupHolder::Forget(const std::string& session_id) { held_.erase(session_id); }

void PopupHolder::CloseAll() {
  while (!held_.empty()) Close(held_.begin()->first);
}

}  // namespace engine
