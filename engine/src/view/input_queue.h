// A page's input commands in the order the player gave them. A step that
// must finish before the next input goes (handing the clipboard's text to
// the page before the paste key) holds everything after it until the
// browser answers it. Runs on the engine's callback thread.
#ifndef VELMORA_ENGINE_VIEW_INPUT_QUEUE_H_
#define VELMORA_ENGINE_VIEW_INPUT_QUEUE_H_

#include <deque>
#include <functional>

#include "view/input_translation.h"

namespace engine {

class InputQueue {
 public:
  using Done = std::function<void()>;
  // Sends one command; when `done` is set, calls it once the browser has
  // answered.
  using Sender = std::function<void(const InputCommand& command, Done done)>;

  explicit InputQueue(Sender sender) : sender_(std::move(sender)) {}

  void Push(InputCommand command) { Add(std::move(command), false); }
  void PushAndHold(InputCommand command) { Add(std::move(command), true); }

 private:
  struct Step {
    InputCommand command;
    bool hold;
  };

  void Add(InputCommand command, bool hold);
  void SendWhileFree();

  Sender sender_;
  std::deque<Step> waiting_;
  bool held_ = false;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_INPUT_QUEUE_H_
