// BrowserImpl on the engine's callback thread: frames of other sites, which the
// browser's site isolation puts in renderers of their own. Each attaches as
// a target on the session of the frame that holds it (flattened, and in turn
// for its own frames); its events come here like the page's, so that
// navigations, failed loads and popups in it reach the same handlers, and
// the commands about its frames go back on its session.
#include "core/browser_impl.h"
#include "core/engine.h"
#include "common/log.h"

namespace engine {

void BrowserImpl::AutoAttachFrames(DevToolsSession& session) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  session.Send("Target.setAutoAttach",
               {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}});
}

void BrowserImpl::OnTargetAttached(const devtools::AttachedTarget& target) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  std::shared_ptr<DevToolsSession> child = Engine::Get().AddSession(target.session_id);
  if (!child) return;
  if (target.type != "iframe") {
    // A worker of the page: nothing of ours, but it waits to be let run.
    child->Send("Runtime.runIfWaitingForDebugger", {});
    child->Close();
    return;
  }
  frame_sessions_[target.target_id] = child;
  CefRefPtr<BrowserImpl> self = this;
  child->SetEventSink([self, weak = std::weak_ptr(child)](const devtools::Message& message) {
    if (auto from = weak.lock()) self->OnEvent(message, from);
  });
  child->Send("Page.enable", {});
  child->Send("Page.setLifecycleEventsEnabled", {{"enabled", true}});
  child->Send("Fetch.enable", devtools::PageFetchParams());
  child->Send("Network.enable", {});
  AutoAttachFrames(*child);
  child->Send("Runtime.runIfWaitingForDebugger", {});
}

void BrowserImpl::OnTargetDetached(const devtools::DetachedTarget& target) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  std::erase_if(frame_sessions_, [&target](const auto& entry) {
    if (entry.second->id() != target.session_id) return false;
    entry.second->Close();
    return true;
  });
}

std::shared_ptr<DevToolsSession> BrowserImpl::SessionFor(const std::string& frame_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const auto found = frame_sessions_.find(frame_id);
  return found != frame_sessions_.end() ? found->second : session_;
}

void BrowserImpl::NoteFrameSession(const std::string& frame_id,
                                   const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // The page's session names frames of other processes too (as they attach
  // to it); only a frame's own process speaks for it.
  if (from != session_ && !frame_id.empty()) frame_sessions_[frame_id] = from;
}

void BrowserImpl::Evaluate(const std::string& frame_id, const std::string& script) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (frame_id.empty() || frame_id == main_frame_id()) {
    Send("Runtime.evaluate", {{"expression", script}});
    return;
  }
  // A sub-frame's own context: a world of the engine's in that frame.
  std::shared_ptr<DevToolsSession> session = SessionFor(frame_id);
  if (!session) return;
  session->Send(
      "Page.createIsolatedWorld", {{"frameId", frame_id}},
      [session, script](const devtools::Message& reply) {
        const std::optional<int> context = devtools::IntAt(reply.result, "executionContextId");
        if (!context) return;
        session->Send("Runtime.evaluate", {{"expression", script}, {"contextId", *context}});
      });
}

}  // namespace engine
