// A child window's mouse and keyboard messages as DevTools input commands.
// Pure: the caller passes the modifier keys it reads from the system.
#ifndef VELMORA_ENGINE_VIEW_INPUT_TRANSLATION_H_
#define VELMORA_ENGINE_VIEW_INPUT_TRANSLATION_H_

#include <windows.h>

#include <optional>
#include <string>

#include "devtools/protocol.h"

namespace engine {

struct InputCommand {
  std::string method;
  devtools::Json params;
};

// DevTools modifier bits: Alt 1, Ctrl 2, Meta 4, Shift 8.
struct Modifiers {
  bool alt = false;
  bool control = false;
  bool shift = false;
};

// Button presses and releases, and moves (with the buttons held).
std::optional<InputCommand> TranslateMouse(UINT message, WPARAM wparam, LPARAM lparam,
                                           const Modifiers& modifiers);
// Key downs and ups, and the characters WM_CHAR brings.
std::optional<InputCommand> TranslateKey(UINT message, WPARAM wparam, LPARAM lparam,
                                         const Modifiers& modifiers);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_INPUT_TRANSLATION_H_
