// A child window's mouse, wheel and keyboard messages as DevTools input
// commands. Pure: the caller passes what it reads from the system (modifier
// keys, scroll settings, the character a key types) and keeps the little
// state that spans messages.
#ifndef VELMORA_ENGINE_VIEW_INPUT_TRANSLATION_H_
#define VELMORA_ENGINE_VIEW_INPUT_TRANSLATION_H_

#include <windows.h>

#include <optional>
#include <string>

#include "devtools/protocol.h"
#include "view/page_scale.h"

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
  bool meta = false;
};

// What spans mouse messages. Windows marks only the press of a double click
// (WM_LBUTTONDBLCLK); its release must say two clicks all the same.
struct MouseState {
  int click_count = 1;
};

// Presses, releases and moves of every button; `point` on the page.
std::optional<InputCommand> TranslateMouse(UINT message, WPARAM wparam, PagePoint point,
                                           const Modifiers& modifiers, MouseState& state);

// The player's wheel settings (SPI_GETWHEELSCROLLLINES / CHARS) and the
// page's size in CSS pixels, for wheels set to scroll a page a notch.
struct WheelSettings {
  unsigned lines_per_notch = 3;
  unsigned chars_per_notch = 3;
  int page_width = 0;
  int page_height = 0;
};

// CSS pixels one wheel message scrolls, the way the browser scrolls on Windows:
// 100/3 a line, whatever the DPI; WHEEL_PAGESCROLL scrolls the page's size.
double WheelPixels(int delta, unsigned units_per_notch, int page_pixels);

// WM_MOUSEWHEEL and WM_MOUSEHWHEEL; `point` on the page (the message brings
// screen pixels). Shift turns the vertical wheel sideways.
std::optional<InputCommand> TranslateWheel(UINT message, WPARAM wparam, PagePoint point,
                                           const Modifiers& modifiers,
                                           const WheelSettings& settings);

// Key downs and ups (also WM_SYS*). `typed` is the character the key types
// on the player's layout without Ctrl and Alt, for the DOM key of character
// keys; empty for keys that type none.
std::optional<InputCommand> TranslateKey(UINT message, WPARAM wparam, LPARAM lparam,
                                         const Modifiers& modifiers, const std::wstring& typed);

// WM_CHAR. A character outside the BMP comes as two messages: the first
// half waits in `pending_high` for the second.
std::optional<InputCommand> TranslateChar(WPARAM wparam, const Modifiers& modifiers,
                                          wchar_t& pending_high);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_INPUT_TRANSLATION_H_
