// A page element's title as the native tooltip: it shows once the mouse has
// rested on the element for the system's pause, and goes when the mouse moves
// off the element, or a button or key goes down. The page script reports the
// element under the mouse; the tooltip control itself keeps the pause and
// follows the mouse (TTF_SUBCLASS). Window thread; one per browser window.
#ifndef VELMORA_ENGINE_VIEW_PAGE_TOOLTIP_H_
#define VELMORA_ENGINE_VIEW_PAGE_TOOLTIP_H_

#include <windows.h>

#include <optional>
#include <string>

#include "devtools/protocol.h"

namespace engine {

inline constexpr size_t kMaxTooltipChars = 1024;

// What the window shows for the element under the mouse; no text, no tooltip.
struct TooltipTarget {
  RECT element = {0, 0, 0, 0};  // in client pixels
  std::wstring text;
};

// The page script's "tooltip" report.
std::optional<TooltipTarget> ParseTooltipReport(const devtools::Json& report);

class PageTooltip {
 public:
  // The tooltip window is owned by `window` and goes with it.
  void Set(HWND window, const TooltipTarget& target);
  // A click or a key: the tip goes, and comes back only once the mouse rests again.
  void Hide();

 private:
  HWND tooltip_ = nullptr;
  bool has_tool_ = false;
  std::wstring text_;  // the tool's text, which the control reads from here
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PAGE_TOOLTIP_H_
