/*
 * Shows an element's title in a native tooltip that the code places and times itself. Page
 * reports, mouse moves, the pause timer and dismissals each go to TooltipHover, which keeps the
 * state and answers with a step; PageTooltip::Apply then carries that step out on the timer and
 * the control. kNone leaves both as they are, while any other step first stops the timer and takes
 * down a tip on the screen. The control is created when the first tip is due.
 */
#include "view/page_tooltip.h"

#include <commctrl.h>

#include <utility>

#include "base/dpi.h"
#include "common/text.h"
#include "view/page_scale.h"
#include "view/page_script.h"

namespace engine {

namespace {

constexpr UINT_PTR kToolId = 1;
constexpr int kMaxTipWidth = 400;

TOOLINFOW Tool(HWND window, wchar_t* text) {
  TOOLINFOW tool = {};
  // This size leaves out the structure's last field, so that common controls older than version 6
  // accept it too.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  // A tracking tool shows only on TTM_TRACKACTIVATE, and the absolute flag puts it exactly where
  // TTM_TRACKPOSITION says.
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = window;
  // The window and this id together name the tool, so each freshly filled structure reaches the
  // one added in CreateTooltip.
  tool.uId = kToolId;
  tool.lpszText = text;
  return tool;
}

HWND CreateTooltip(HWND window) {
  // Runs once per process; a failure is remembered, and later calls return null.
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  if (!initialised) return nullptr;
  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  if (!tooltip) return nullptr;
  // Long titles wrap rather than run across the screen; "\n" in a title starts a line.
  SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0,
               velmora::ScaleToDpi(kMaxTipWidth, velmora::WindowDpi(window)));
  TOOLINFOW tool = Tool(window, const_cast<wchar_t*>(L""));
  SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  return tooltip;
}

}  // namespace

std::optional<TooltipTarget> ParseTooltipReport(const devtools::Json& report) {
  const auto text = report.find("text");
  if (text == report.end() || !text->is_string()) return std::nullopt;
  TooltipTarget target;
  target.text = Wide(text->get<std::string>()).substr(0, kMaxTooltipChars);
  target.element = ReportedRect(report, "rect");
  return target;
}

TooltipHover::Step TooltipHover::Target(const RECT& element, bool has_text) {
  // Elements are told apart only by their rectangle: the same one reported again keeps a dismissal
  // in force.
  if (!EqualRect(&element, &element_)) dismissed_ = false;
  element_ = element;
  has_text_ = has_text;
  shown_ = false;
  // If the mouse is not inside yet, no wait starts here; the first Move onto the element starts
  // it.
  waiting_ = has_text_ && OnElement() && !dismissed_;
  return waiting_ ? Step::kWait : Step::kHide;
}

TooltipHover::Step TooltipHover::Move(POINT at) {
  at_ = at;
  if (!OnElement()) {
    dismissed_ = false;
    if (!shown_ && !waiting_) return Step::kNone;
    shown_ = waiting_ = false;
    return Step::kHide;
  }
  // On the element: the tip stays where it shows, and is waited for anew while the mouse moves.
  if (shown_ || !has_text_ || dismissed_) return Step::kNone;
  // Each move restarts the pause: with 500 ms, moves at 0 and 300 ms bring the tip at 800 ms.
  waiting_ = true;
  return Step::kWait;
}

TooltipHover::Step TooltipHover::PauseOver() {
  // The wait is used up whatever the outcome, so a timer message still queued after a dismissal
  // shows nothing.
  if (!std::exchange(waiting_, false) || !has_text_ || !OnElement() || dismissed_)
    return Step::kNone;
  shown_ = true;
  return Step::kShow;
}

TooltipHover::Step TooltipHover::Dismiss() {
  // Set even with no tip up, so a click during the pause also keeps it away.
  dismissed_ = true;
  if (!shown_ && !waiting_) return Step::kNone;
  shown_ = waiting_ = false;
  return Step::kHide;
}

bool TooltipHover::OnElement() const { return PtInRect(&element_, at_) != FALSE; }

void PageTooltip::Set(HWND window, const TooltipTarget& target) {
  // Stored before Apply, which hands this buffer to the control.
  text_ = target.text;
  // Where the mouse is told in the window's pixels.
  Apply(window,
        hover_.Target(ToWindow(target.element, velmora::WindowDpi(window)), !text_.empty()));
}

void PageTooltip::OnMouseMove(HWND window, POINT at) { Apply(window, hover_.Move(at)); }

void PageTooltip::OnTimer(HWND window) { Apply(window, hover_.PauseOver()); }

void PageTooltip::Dismiss(HWND window) { Apply(window, hover_.Dismiss()); }

void PageTooltip::Apply(HWND window, TooltipHover::Step step) {
  if (step == TooltipHover::Step::kNone) return;
  // SetTimer repeats, so this also makes the pause fire just once when the step is kShow.
  KillTimer(window, kPauseTimer);
  // A wait comes with each move on the element: only a tip on the screen is taken down.
  if (tooltip_ && std::exchange(on_screen_, false)) {
    TOOLINFOW tool = Tool(window, text_.data());
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  }
  if (step == TooltipHover::Step::kWait) {
    // The pause of the system's own tooltips.
    SetTimer(window, kPauseTimer, GetDoubleClickTime(), nullptr);
  } else if (step == TooltipHover::Step::kShow) {
    if (!tooltip_) tooltip_ = CreateTooltip(window);
    if (!tooltip_) return;
    TOOLINFOW tool = Tool(window, text_.data());
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // Below the mouse, as the system places its tips.
    POINT at = hover_.at();
    ClientToScreen(window, &at);
    // A cursor height of 32 puts the tip 24 pixels below the mouse.
    at.y += GetSystemMetrics(SM_CYCURSOR) * 3 / 4;
    SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    on_screen_ = true;
  }
}

}  // namespace engine
