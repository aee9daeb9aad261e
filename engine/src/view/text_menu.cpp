/*
 * Decides which editing commands fit the spot that was right-clicked, shows them as a native menu
 * and returns the one chosen. ParseTextMenuReport turns the page's report into a state,
 * TextMenuItems derives the entries from it, and ShowTextMenu runs the menu. TextCommandName gives
 * the chosen command the name the page script knows.
 */
#include "view/text_menu.h"

#include "base/dpi.h"
#include "base/scoped_handle.h"
#include "view/page_scale.h"
#include "view/page_script.h"

namespace engine {

std::optional<TextMenuState> ParseTextMenuReport(const devtools::Json& report) {
  TextMenuState state;
  state.at = {ReportedPixel(report, "x"), ReportedPixel(report, "y")};
  state.editable = devtools::FlagAt(report, "editable");
  state.read_only = devtools::FlagAt(report, "readOnly");
  state.secret = devtools::FlagAt(report, "secret");
  state.selected = devtools::FlagAt(report, "selected");
  state.can_undo = devtools::FlagAt(report, "canUndo");
  state.has_text = devtools::FlagAt(report, "hasText");
  // Elsewhere than in a field, only selected text has a menu.
  if (!state.editable && !state.selected) return std::nullopt;
  return state;
}

std::vector<TextMenuItem> TextMenuItems(const TextMenuState& state, bool clipboard_has_text) {
  // Commands that change text need this; Copy and Select all don't, so they also work in a
  // read-only field or on plain page text. A secret field loses Cut and Copy but keeps Delete.
  const bool typing = state.editable && !state.read_only;
  return {
      {TextCommand::kUndo, L"&Undo", typing && state.can_undo, true},
      {TextCommand::kCut, L"Cu&t", typing && state.selected && !state.secret, false},
      {TextCommand::kCopy, L"&Copy", state.selected && !state.secret, false},
      {TextCommand::kPaste, L"&Paste", typing && clipboard_has_text, false},
      {TextCommand::kDelete, L"&Delete", typing && state.selected, true},
      {TextCommand::kSelectAll, L"Select &all", state.has_text, false},
  };
}

std::string TextCommandName(TextCommand command) {
  switch (command) {
    case TextCommand::kUndo:
      return "undo";
    case TextCommand::kCut:
      return "cut";
    case TextCommand::kCopy:
      return "copy";
    case TextCommand::kPaste:
      return "paste";
    case TextCommand::kDelete:
      return "delete";
    case TextCommand::kSelectAll:
      return "selectAll";
  }
  // Reached only by a value outside the enum.
  return {};
}

std::optional<TextCommand> ShowTextMenu(HWND window, const TextMenuState& state) {
  const velmora::UniqueMenu menu(CreatePopupMenu());
  if (!menu) return std::nullopt;
  for (const TextMenuItem& item :
       TextMenuItems(state, IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE)) {
    // The command's value is the menu id. The enum starts at 1, which leaves 0 for a menu closed
    // without a choice.
    AppendMenuW(menu.get(), MF_STRING | (item.enabled ? 0 : MF_GRAYED),
                static_cast<UINT_PTR>(item.command), item.label);
    if (item.separator_after) AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
  }
  // Two steps: CSS pixels to window pixels at the window's DPI, then to the screen.
  POINT at = ToWindow(state.at, velmora::WindowDpi(window));
  ClientToScreen(window, &at);
  const int chosen = static_cast<int>(TrackPopupMenuEx(
      menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON,
      at.x, at.y, window, nullptr));
  // The range holds only while kUndo is the first command and kSelectAll the last, with no gaps
  // between.
  if (chosen < static_cast<int>(TextCommand::kUndo) ||
      chosen > static_cast<int>(TextCommand::kSelectAll))
    return std::nullopt;
  return static_cast<TextCommand>(chosen);
}

}  // namespace engine
