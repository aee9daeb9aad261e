// The menu a browser shows on a right-click in a text field or on selected
// text: Undo, Cut, Copy, Paste, Delete, Select all, each enabled only when it
// applies. The page script reports what is under the mouse once the page has
// let the right-click through (no preventDefault); the menu runs modally on
// the window's thread, and the command chosen goes back to the page's world.
#ifndef VELMORA_ENGINE_VIEW_TEXT_MENU_H_
#define VELMORA_ENGINE_VIEW_TEXT_MENU_H_

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "devtools/protocol.h"

namespace engine {

struct TextMenuState {
  POINT at = {0, 0};       // the click, in the page's CSS pixels
  bool editable = false;   // a text field or editable content...
  bool read_only = false;  // ...that takes no typing
  bool secret = false;     // a password field: nothing of it leaves
  bool selected = false;   // text is selected
  bool can_undo = false;
  bool has_text = false;  // there is something to select
};

enum class TextCommand { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };

struct TextMenuItem {
  TextCommand command;
  const wchar_t* label;
  bool enabled;
  bool separator_after;
};

// The page script's "menu" report.
std::optional<TextMenuState> ParseTextMenuReport(const devtools::Json& report);
std::vector<TextMenuItem> TextMenuItems(const TextMenuState& state, bool clipboard_has_text);
// The page script's name of the command ("undo", "cut", ...).
std::string TextCommandName(TextCommand command);

// Window thread: the command chosen, or null when the menu closed without one.
std::optional<TextCommand> ShowTextMenu(HWND window, const TextMenuState& state);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_TEXT_MENU_H_
