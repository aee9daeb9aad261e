#include "view/input_translation.h"

#include <windowsx.h>

#include "core/text.h"

namespace engine {

namespace {

int ModifierBits(const Modifiers& modifiers) {
  return (modifiers.alt ? 1 : 0) | (modifiers.control ? 2 : 0) | (modifiers.shift ? 8 : 0);
}

// DevTools "buttons": left 1, right 2, middle 4.
int HeldButtons(WPARAM wparam) {
  return ((wparam & MK_LBUTTON) ? 1 : 0) | ((wparam & MK_RBUTTON) ? 2 : 0) |
         ((wparam & MK_MBUTTON) ? 4 : 0);
}

struct MouseMessage {
  UINT message;
  const char* type;
  const char* button;
  int click_count;
};

constexpr MouseMessage kMouseMessages[] = {
    {WM_MOUSEMOVE, "mouseMoved", "none", 0},        {WM_LBUTTONDOWN, "mousePressed", "left", 1},
    {WM_LBUTTONUP, "mouseReleased", "left", 1},     {WM_LBUTTONDBLCLK, "mousePressed", "left", 2},
    {WM_RBUTTONDOWN, "mousePressed", "right", 1},   {WM_RBUTTONUP, "mouseReleased", "right", 1},
    {WM_RBUTTONDBLCLK, "mousePressed", "right", 2}, {WM_MBUTTONDOWN, "mousePressed", "middle", 1},
    {WM_MBUTTONUP, "mouseReleased", "middle", 1},
};

// DOM key names for the keys that bring no character of their own.
const char* KeyName(WPARAM virtual_key) {
  switch (virtual_key) {
    case VK_RETURN:
      return "Enter";
    case VK_BACK:
      return "Backspace";
    case VK_TAB:
      return "Tab";
    case VK_ESCAPE:
      return "Escape";
    case VK_DELETE:
      return "Delete";
    case VK_LEFT:
      return "ArrowLeft";
    case VK_RIGHT:
      return "ArrowRight";
    case VK_UP:
      return "ArrowUp";
    case VK_DOWN:
      return "ArrowDown";
    case VK_HOME:
      return "Home";
    case VK_END:
      return "End";
    case VK_SHIFT:
      return "Shift";
    case VK_CONTROL:
      return "Control";
    case VK_MENU:
      return "Alt";
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<InputCommand> TranslateMouse(UINT message, WPARAM wparam, LPARAM lparam,
                                           const Modifiers& modifiers) {
  for (const auto& mouse : kMouseMessages) {
    if (mouse.message != message) continue;
    devtools::Json params = {{"type", mouse.type},
                             {"x", GET_X_LPARAM(lparam)},
                             {"y", GET_Y_LPARAM(lparam)},
                             {"button", mouse.button},
                             {"buttons", HeldButtons(wparam)},
                             {"clickCount", mouse.click_count},
                             {"modifiers", ModifierBits(modifiers)}};
    return InputCommand{"Input.dispatchMouseEvent", std::move(params)};
  }
  return std::nullopt;
}

std::optional<InputCommand> TranslateKey(UINT message, WPARAM wparam, LPARAM lparam,
                                         const Modifiers& modifiers) {
  const int native_code = static_cast<int>((lparam >> 16) & 0xFF);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      devtools::Json params = {{"type", down ? "rawKeyDown" : "keyUp"},
                               {"windowsVirtualKeyCode", static_cast<int>(wparam)},
                               {"nativeVirtualKeyCode", native_code},
                               {"modifiers", ModifierBits(modifiers)},
                               {"autoRepeat", down && (lparam & (1 << 30)) != 0}};
      if (const char* key = KeyName(wparam)) params["key"] = key;
      return InputCommand{"Input.dispatchKeyEvent", std::move(params)};
    }
    case WM_CHAR: {
      const wchar_t character = static_cast<wchar_t>(wparam);
      // Control characters other than Enter come as key downs only.
      if (character < L' ' && character != L'\r') return std::nullopt;
      const std::string text = Utf8(std::wstring(1, character));
      return InputCommand{"Input.dispatchKeyEvent",
                          {{"type", "char"},
                           {"text", text},
                           {"unmodifiedText", text},
                           {"windowsVirtualKeyCode", static_cast<int>(wparam)},
                           {"nativeVirtualKeyCode", native_code},
                           {"modifiers", ModifierBits(modifiers)}}};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace engine
