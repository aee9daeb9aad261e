#include "core/input_gate.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// The input by which a page may open one popup: a button or a key going
// down, as the browser counts user activation.
bool IsGesture(const InputCommand& command) {
  const std::string type = devtools::StringAt(command.params, "type");
  if (command.method == "Input.dispatchMouseEvent") return type == "mousePressed";
  if (command.method == "Input.dispatchKeyEvent") return type == "keyDown" || type == "rawKeyDown";
  return false;
}

}  // namespace

std::optional<InputCommand> InputGate::Pass(InputCommand command) {
  if (IsGesture(command)) unspent_gestures_ = std::min(unspent_gestures_ + 1, kMaxUnspentGestures);
  if (holds_ == 0) return command;
  held_.push_back(std::move(command));
  return std::nullopt;
}

std::vector<InputCommand> InputGate::Release() {
  if (holds_ == 0 || --holds_ > 0) return {};
  return std::exchange(held_, {});
}

bool InputGate::SpendGesture(bool browser_says_gesture) {
  // The browser's own flag stays true for a while after a click; only the
  // first popup of each click or key press counts as the player's.
  if (!browser_says_gesture || unspent_gestures_ == 0) return false;
  --unspent_gestures_;
  return true;
}

}  // namespace engine
