// A page's <select> dropdown as a native popup menu under the field: the
// page script reports the options, the player picks one. The report is read
// on the engine's callback thread, the popup runs modally on the window's thread.
#ifndef VELMORA_ENGINE_VIEW_SELECT_POPUP_H_
#define VELMORA_ENGINE_VIEW_SELECT_POPUP_H_

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "devtools/protocol.h"

namespace engine {

struct SelectItem {
  enum class Kind { kOption, kGroup, kSeparator };
  Kind kind = Kind::kOption;
  std::wstring label;
  int option_index = -1;  // of an option
  bool disabled = false;
};

struct SelectPopup {
  RECT field = {0, 0, 0, 0};  // the <select>, in the page's CSS pixels
  std::vector<SelectItem> items;
  int selected = -1;  // option index
};

// The page script's "select" report; null when it has no options.
std::optional<SelectPopup> ParseSelectReport(const devtools::Json& report);

// Menu ids are option indexes plus one; 0 is "nothing chosen".
inline UINT MenuIdForOption(int option_index) { return static_cast<UINT>(option_index + 1); }

// Window thread: the option index chosen, or null when the popup closed
// without a choice.
std::optional<int> ShowSelectPopup(HWND window, const SelectPopup& popup);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_SELECT_POPUP_H_
