/*
 * Tracks the default script context of each frame through the Runtime events of the page's
 * sessions, and evaluates the silence expression in those contexts. The events fill and empty
 * worlds_, SetSilent walks it, and silent_ keeps the last setting so that contexts created later
 * get it too.
 */
#include "core/page_world.h"

#include "core/engine.h"
#include "view/page_world_script.h"

namespace engine {

namespace {

void Silence(DevToolsSession& session, int context_id, bool silent) {
  session.Send("Runtime.evaluate",
               {{"expression", SilenceExpression(silent)}, {"contextId", context_id}});
}

}  // namespace

void PageWorld::Install(DevToolsSession& session) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  session.Send("Page.addScriptToEvaluateOnNewDocument", {{"source", PageWorldScript()}});
}

const PageWorld::Events PageWorld::kPageEvents = {
    Events::On<devtools::ParseExecutionContextCreated, &PageWorld::OnContextCreated>(
        "Runtime.executionContextCreated"),
    Events::On<devtools::ParseExecutionContextDestroyed, &PageWorld::OnContextDestroyed>(
        "Runtime.executionContextDestroyed"),
    Events::On<devtools::ParseNoParams, &PageWorld::OnContextsCleared>(
        "Runtime.executionContextsCleared"),
};

void PageWorld::OnEvent(const devtools::Message& message,
                        const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  kPageEvents.Dispatch(*this, message, from);
}

void PageWorld::OnContextCreated(const devtools::ExecutionContext& context,
                                 const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Isolated worlds report their contexts as well; only the default one shares its globals with
  // the page's scripts.
  if (!context.is_default) return;
  // Context ids can repeat between sessions, so the session's address is part of the key; it is
  // only compared, never dereferenced. The weak pointer lets a session die while its entry
  // remains.
  worlds_[{from.get(), context.id}] = from;
  // A document that comes while the game is hidden starts silent.
  if (silent_) Silence(*from, context.id, true);
}

void PageWorld::OnContextDestroyed(const devtools::ExecutionContext& context,
                                   const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  worlds_.erase({from.get(), context.id});
}

void PageWorld::OnContextsCleared(const devtools::NoParams&,
                                  const std::shared_ptr<DevToolsSession>& from) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // The event speaks for the sending session alone, so the entries of other sessions stay.
  std::erase_if(worlds_, [&from](const auto& world) { return world.first.first == from.get(); });
}

void PageWorld::SetSilent(bool silent) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (silent_ == silent) return;
  silent_ = silent;
  for (auto it = worlds_.begin(); it != worlds_.end();) {
    if (auto session = it->second.lock(); session && !session->IsClosed()) {
      Silence(*session, it->first.second, silent);
      ++it;
    } else {
      // An entry whose session is gone or closed is dropped here; erase returns the next valid
      // iterator.
      it = worlds_.erase(it);
    }
  }
}

}  // namespace engine
