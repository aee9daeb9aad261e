// The engine's script in the page's own world (view/page_world_script.h), in every frame of one
// page, those of other sites too: the clipboard's writeText, and the page's sound, which the
// client silences while the player hides the game (CefBrowserHost::SetAudioMuted).
//
// Threads: every method runs on the engine's callback thread.
#ifndef VELMORA_ENGINE_CORE_PAGE_WORLD_H_
#define VELMORA_ENGINE_CORE_PAGE_WORLD_H_

#include <map>
#include <memory>
#include <utility>

#include "core/devtools_session.h"
#include "core/event_table.h"
#include "devtools/protocol.h"

namespace engine {

class PageWorld {
 public:
  // Puts the script into each new document of the session's frames; before its first.
  static void Install(DevToolsSession& session);

  // The events of the page's session and of its frames' sessions: the frames' own worlds come
  // and go with their documents.
  void OnEvent(const devtools::Message& message, const std::shared_ptr<DevToolsSession>& from);
  // Silent: the sound of every frame stops, and that of frames yet to come; no longer silent:
  // what was silenced plays again.
  void SetSilent(bool silent);

 private:
  using Events = EventTable<PageWorld, const std::shared_ptr<DevToolsSession>&>;
  static const Events kPageEvents;
  void OnContextCreated(const devtools::ExecutionContext& context,
                        const std::shared_ptr<DevToolsSession>& from);
  void OnContextDestroyed(const devtools::ExecutionContext& context,
                          const std::shared_ptr<DevToolsSession>& from);
  void OnContextsCleared(const devtools::NoParams&, const std::shared_ptr<DevToolsSession>& from);

  // The page's own world of each frame, by its session and context id.
  std::map<std::pair<const DevToolsSession*, int>, std::weak_ptr<DevToolsSession>> worlds_;
  bool silent_ = false;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_PAGE_WORLD_H_
