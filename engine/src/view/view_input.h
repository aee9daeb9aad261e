// The child window's input as the player gives it: mouse with capture while
// a button is held, wheel with the system's scroll settings, keys and
// characters, IME composition, the focus a click gives, the paste and reload shortcuts, and the
// cursor the page asks for (a system one, or the page's own image). Window thread; everything goes
// to the browser through ViewEvents and never waits for the engine.
#ifndef VELMORA_ENGINE_VIEW_VIEW_INPUT_H_
#define VELMORA_ENGINE_VIEW_VIEW_INPUT_H_

#include <windows.h>

#include <optional>

#include "base/scoped_handle.h"
#include "view/browser_window.h"
#include "view/ime_input.h"
#include "view/input_translation.h"

namespace engine {

// Keys the child window acts on itself, besides sending them to the page.
enum class KeyShortcut { kNone, kPaste, kReload, kReloadIgnoringCache };
KeyShortcut ShortcutFor(WPARAM virtual_key, const Modifiers& modifiers);

class ViewInput {
 public:
  // The message's result when it was input; null when the window's default
  // handling has to run (as for Alt+F4, which closes the top-level window).
  std::optional<LRESULT> Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                ViewEvents& events);

 private:
  std::optional<LRESULT> HandleMouse(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                     ViewEvents& events);
  std::optional<LRESULT> HandleKey(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                   ViewEvents& events);
  bool OnSetCursor(LPARAM lparam);

  MouseState mouse_;
  bool tracking_leave_ = false;
  wchar_t pending_high_surrogate_ = 0;
  ImeInput ime_;
  void UseCursor(HWND hwnd, HCURSOR cursor);

  HCURSOR cursor_ = LoadCursorW(nullptr, IDC_ARROW);
  // The page's own image, while it is the cursor or was the last one.
  velmora::UniqueIcon image_cursor_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_VIEW_INPUT_H_
