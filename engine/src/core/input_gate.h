// The player's input on its way to one page. While a popup of the page waits
// to be closed, the renderer it may share with the page drops input: the
// input is held meanwhile, in order, and goes on once the last such popup is
// gone. The clicks and key presses that pass are also the page's budget of
// popups it may open as the player's: one popup per gesture, and a capped
// stock, so that a long game leaves no store for a page to spend.
//
// Threads: the engine's callback thread, as the browser that owns it. Pure.
#ifndef VELMORA_ENGINE_CORE_INPUT_GATE_H_
#define VELMORA_ENGINE_CORE_INPUT_GATE_H_

#include <optional>
#include <vector>

#include "view/input_translation.h"

namespace engine {

class InputGate {
 public:
  static constexpr int kMaxUnspentGestures = 4;

  // The command to pass on now, or null while input is held.
  std::optional<InputCommand> Pass(InputCommand command);
  void Hold() { ++holds_; }
  // The held input to pass on now: all of it once the last hold ends.
  std::vector<InputCommand> Release();
  // Whether a popup the browser opened with its own user-gesture flag
  // counts as the player's; spends a gesture when it does.
  bool SpendGesture(bool browser_says_gesture);

 private:
  int unspent_gestures_ = 0;
  int holds_ = 0;
  std::vector<InputCommand> held_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_INPUT_GATE_H_
