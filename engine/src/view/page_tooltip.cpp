#include "view/page_tooltip.h"

#include <commctrl.h>

#include "core/text.h"
#include "view/page_script.h"

namespace engine {

namespace {

constexpr UINT_PTR kToolId = 1;
constexpr int kMaxTipWidth = 400;

TOOLINFOW Tool(HWND window, const RECT& rect, wchar_t* text) {
  TOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = kToolId;
  tool.rect = rect;
  tool.lpszText = text;
  return tool;
}

HWND CreateTooltip(HWND window) {
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  if (!initialised) return nullptr;
  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  // Long titles wrap rather than run across the screen; "\n" in a title starts a line.
  if (tooltip) SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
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

void PageTooltip::Set(HWND window, const TooltipTarget& target) {
  if (!tooltip_) tooltip_ = CreateTooltip(window);
  if (!tooltip_) return;
  SendMessageW(tooltip_, TTM_POP, 0, 0);
  if (has_tool_) {
    TOOLINFOW tool = Tool(window, {}, nullptr);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    has_tool_ = false;
  }
  text_ = target.text;
  if (text_.empty()) return;
  TOOLINFOW tool = Tool(window, target.element, text_.data());
  has_tool_ = SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
  // The report comes after the mouse reached the element, and a mouse that rests moves no more:
  // the control hears where it is now, to start its pause.
  POINT at;
  if (!has_tool_ || !GetCursorPos(&at) || !ScreenToClient(window, &at)) return;
  MSG move = {window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), static_cast<DWORD>(GetMessageTime()),
              at};
  SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

void PageTooltip::Hide() {
  if (tooltip_) SendMessageW(tooltip_, TTM_POP, 0, 0);
}

}  // namespace engine
