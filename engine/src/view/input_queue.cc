/*
 * Sends commands first in, first out, pausing after a held one until its answer restarts the loop.
 */
#include "view/input_queue.h"

namespace engine {

void InputQueue::Add(InputCommand command, bool hold) {
  waiting_.push_back({std::move(command), hold});
  SendWhileFree();
}

void InputQueue::SendWhileFree() {
  while (!held_ && !waiting_.empty()) {
    Step step = std::move(waiting_.front());
    waiting_.pop_front();
    if (!step.hold) {
      sender_(step.command, nullptr);
      continue;
    }
    // Set before sending, so an answer that comes within the call is not overwritten.
    held_ = true;
    sender_(step.command, [this] {
      held_ = false;
      SendWhileFree();
    });
  }
}

}  // namespace engine
