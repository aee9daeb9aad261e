// A page element's title as the native tooltip: it shows once the mouse has
// rested on the element for the system's pause, and goes when the mouse moves
// off the element, leaves the window, or a button or key goes down; it comes
// back only once the mouse rests on an element again. The page script
// reports the element under the mouse; the window's own mouse messages time
// the pause, so the tip follows what the page was told, not the system's
// cursor. Window thread; one per browser window.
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
  RECT element = {0, 0, 0, 0};  // in the page's CSS pixels
  std::wstring text;
};

// The page script's "tooltip" report.
std::optional<TooltipTarget> ParseTooltipReport(const devtools::Json& report);

// When the tip shows and goes, from what the window hears. Pure.
class TooltipHover {
 public:
  enum class Step { kNone, kWait, kShow, kHide };

  // The page names the element under the mouse, and whether it has a title.
  Step Target(const RECT& element, bool has_text);
  // `at` in client pixels.
  Step Move(POINT at);
  // The pause that kWait started is over.
  Step PauseOver();
  // A click, a key, the mouse leaving the window.
  Step Dismiss();

  [[nodiscard]] POINT at() const { return at_; }

 private:
  [[nodiscard]] bool OnElement() const;

  RECT element_ = {0, 0, 0, 0};
  bool has_text_ = false;
  POINT at_ = {-1, -1};
  bool shown_ = false;
  bool waiting_ = false;
  bool dismissed_ = false;  // until the mouse moves on to another element
};

class PageTooltip {
 public:
  // The timer id the window passes its WM_TIMER of to OnTimer.
  static constexpr UINT_PTR kPauseTimer = 2;

  // From the page: the tooltip window is made on first use, owned by `window`, and goes with it.
  void Set(HWND window, const TooltipTarget& target);
  // The window's own messages.
  void OnMouseMove(HWND window, POINT at);
  void OnTimer(HWND window);
  void Dismiss(HWND window);

 private:
  void Apply(HWND window, TooltipHover::Step step);

  HWND tooltip_ = nullptr;
  bool on_screen_ = false;  // activated, and not taken down since
  TooltipHover hover_;
  std::wstring text_;  // the tool's text, which the control reads from here
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PAGE_TOOLTIP_H_
