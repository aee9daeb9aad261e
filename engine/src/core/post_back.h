// Answers from a browser's child window, back on the engine's callback thread:
// the native parts (dialogs, menus) run on the window's thread and hand the
// player's answer to the object that asked, if it still lives.
//
// Threads: PostBack is called on the window's thread; `task` runs on the
// engine's callback thread, or not at all once the engine or the owner is gone.
#ifndef VELMORA_ENGINE_CORE_POST_BACK_H_
#define VELMORA_ENGINE_CORE_POST_BACK_H_

#include <functional>
#include <memory>

#include "core/engine.h"

namespace engine {

template <typename Owner>
void PostBack(std::weak_ptr<Owner> owner, std::function<void(Owner&)> task) {
  Engine::Get().Post([weak = std::move(owner), task = std::move(task)] {
    if (auto live = weak.lock()) task(*live);
  });
}

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_POST_BACK_H_
