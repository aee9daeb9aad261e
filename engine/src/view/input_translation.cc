/*
 * Translates Windows mouse, wheel, key and character messages into DevTools input commands. Each
 * Translate function returns null for a message it does not handle or that has nothing to send.
 * Little is remembered between calls, and the caller holds it: MouseState carries the click count
 * from a press to its release, and pending_high the first half of a surrogate pair. A typed
 * character takes two routes, a key event from TranslateKey and its text from TranslateChar.
 */
#include "view/input_translation.h"

#include <cmath>

#include "common/text.h"
#include "view/dom_keys.h"

namespace engine {

namespace {

// Three lines make 100 pixels.
constexpr double kPixelsPerLine = 100.0 / 3.0;

// DevTools' modifier bits, which add up: control with shift is 2 + 8 = 10.
int ModifierBits(const Modifiers& modifiers) {
  return (modifiers.alt ? 1 : 0) | (modifiers.control ? 2 : 0) | (modifiers.meta ? 4 : 0) |
         (modifiers.shift ? 8 : 0);
}

// DevTools "buttons": left 1, right 2, middle 4, back 8, forward 16.
int HeldButtons(WPARAM wparam) {
  return ((wparam & MK_LBUTTON) ? 1 : 0) | ((wparam & MK_RBUTTON) ? 2 : 0) |
         ((wparam & MK_MBUTTON) ? 4 : 0) | ((wparam & MK_XBUTTON1) ? 8 : 0) |
         ((wparam & MK_XBUTTON2) ? 16 : 0);
}

// A move names the button it drags with, as a drag in the browser does.
const char* DraggingButton(WPARAM wparam) {
  // DevTools takes one name, so the first match wins. With left and right both held this gives
  // "left", while HeldButtons still reports 3.
  if (wparam & MK_LBUTTON) return "left";
  if (wparam & MK_MBUTTON) return "middle";
  if (wparam & MK_RBUTTON) return "right";
  if (wparam & MK_XBUTTON1) return "back";
  if (wparam & MK_XBUTTON2) return "forward";
  return "none";
}

enum class Action { kMove, kPress, kDoublePress, kRelease };

struct MouseMessage {
  UINT message;
  Action action;
  const char* button;
};

// A null button means the table cannot name it: a move takes the name from the held buttons, an X
// message from the high word of wparam. Double clicks have rows of their own because Windows sends
// them in place of the second press.
constexpr MouseMessage kMouseMessages[] = {
    {WM_MOUSEMOVE, Action::kMove, nullptr},
    {WM_LBUTTONDOWN, Action::kPress, "left"},
    {WM_LBUTTONDBLCLK, Action::kDoublePress, "left"},
    {WM_LBUTTONUP, Action::kRelease, "left"},
    {WM_RBUTTONDOWN, Action::kPress, "right"},
    {WM_RBUTTONDBLCLK, Action::kDoublePress, "right"},
    {WM_RBUTTONUP, Action::kRelease, "right"},
    {WM_MBUTTONDOWN, Action::kPress, "middle"},
    {WM_MBUTTONDBLCLK, Action::kDoublePress, "middle"},
    {WM_MBUTTONUP, Action::kRelease, "middle"},
    {WM_XBUTTONDOWN, Action::kPress, nullptr},
    {WM_XBUTTONDBLCLK, Action::kDoublePress, nullptr},
    {WM_XBUTTONUP, Action::kRelease, nullptr},
};

const char* ButtonName(const MouseMessage& mouse, WPARAM wparam) {
  if (mouse.action == Action::kMove) return DraggingButton(wparam);
  if (mouse.button) return mouse.button;
  return GET_XBUTTON_WPARAM(wparam) == XBUTTON1 ? "back" : "forward";
}

devtools::Json KeyParams(const char* type, WPARAM virtual_key, LPARAM lparam,
                         const Modifiers& modifiers) {
  // Bits 16 to 23 of lparam hold the scan code, and bit 24 marks an extended key. Right Control's
  // 0x011D0001 gives 0x1D and extended, which sets it apart from left Control with the same scan
  // code.
  const unsigned scan_code = static_cast<unsigned>((lparam >> 16) & 0xFF);
  const bool extended = (lparam & (1 << 24)) != 0;
  devtools::Json params = {{"type", type},
                           {"windowsVirtualKeyCode", static_cast<int>(virtual_key)},
                           {"nativeVirtualKeyCode", static_cast<int>(virtual_key)},
                           {"modifiers", ModifierBits(modifiers)}};
  // An unknown scan code leaves out code, location and isKeypad; the virtual key still identifies
  // the key.
  if (const std::string code = DomCode(scan_code, extended); !code.empty()) {
    params["code"] = code;
    const KeyLocation location = DomKeyLocation(code);
    if (location != KeyLocation::kStandard) params["location"] = static_cast<int>(location);
    if (location == KeyLocation::kNumpad) params["isKeypad"] = true;
  }
  return params;
}

}  // namespace

std::optional<InputCommand> TranslateMouse(UINT message, WPARAM wparam, PagePoint point,
                                           const Modifiers& modifiers, MouseState& state) {
  for (const auto& mouse : kMouseMessages) {
    if (mouse.message != message) continue;
    int click_count = 0;
    const char* type = "mouseMoved";
    switch (mouse.action) {
      case Action::kMove:
        break;
      case Action::kPress:
        type = "mousePressed";
        // Stored as well as sent, since the release message does not say which click it ends. A
        // double click arrives as press, release, double press, release and gives the counts 1, 1,
        // 2, 2.
        click_count = state.click_count = 1;
        break;
      case Action::kDoublePress:
        type = "mousePressed";
        click_count = state.click_count = 2;
        break;
      case Action::kRelease:
        type = "mouseReleased";
        click_count = state.click_count;
        break;
    }
    devtools::Json params = {{"type", type},
                             {"x", point.x},
                             {"y", point.y},
                             {"button", ButtonName(mouse, wparam)},
                             {"buttons", HeldButtons(wparam)},
                             {"clickCount", click_count},
                             {"modifiers", ModifierBits(modifiers)}};
    return InputCommand{"Input.dispatchMouseEvent", std::move(params)};
  }
  return std::nullopt;
}

// At three lines per notch, a delta of 120 gives 100 pixels and a delta of 60 gives 50. Dividing
// as double keeps the partial notches of fine-grained wheels, and the sign of delta carries
// through.
double WheelPixels(int delta, unsigned units_per_notch, int page_pixels) {
  const double notches = delta / static_cast<double>(WHEEL_DELTA);
  // This setting is a marker value, not a count, so it must be caught before the multiplication.
  // One notch then scrolls a whole page.
  if (units_per_notch == WHEEL_PAGESCROLL) return notches * page_pixels;
  return notches * units_per_notch * kPixelsPerLine;
}

std::optional<InputCommand> TranslateWheel(UINT message, WPARAM wparam, PagePoint point,
                                           const Modifiers& modifiers,
                                           const WheelSettings& settings) {
  if (message != WM_MOUSEWHEEL && message != WM_MOUSEHWHEEL) return std::nullopt;
  // The macro reads the high word as signed; rolling back or tilting left gives a negative delta.
  const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
  double delta_x = 0;
  double delta_y = 0;
  if (message == WM_MOUSEHWHEEL) {
    // Tilting right scrolls right.
    delta_x = WheelPixels(delta, settings.chars_per_notch, settings.page_width);
  } else if (modifiers.shift) {
    // Shift turns the vertical wheel sideways: rolling away scrolls left. The distance still
    // follows the lines setting, but a page is now the page's width.
    delta_x = -WheelPixels(delta, settings.lines_per_notch, settings.page_width);
  } else {
    // Rolling away from the player scrolls up.
    delta_y = -WheelPixels(delta, settings.lines_per_notch, settings.page_height);
  }
  // A delta of zero, or a setting of zero lines or characters, leaves nothing to scroll.
  if (delta_x == 0 && delta_y == 0) return std::nullopt;
  devtools::Json params = {{"type", "mouseWheel"},
                           {"x", point.x},
                           {"y", point.y},
                           {"deltaX", delta_x},
                           {"deltaY", delta_y},
                           {"button", "none"},
                           {"buttons", HeldButtons(GET_KEYSTATE_WPARAM(wparam))},
                           {"modifiers", ModifierBits(modifiers)}};
  return InputCommand{"Input.dispatchMouseEvent", std::move(params)};
}

std::optional<InputCommand> TranslateKey(UINT message, WPARAM wparam, LPARAM lparam,
                                         const Modifiers& modifiers, const std::wstring& typed) {
  // Windows sends the SYS variants while Alt is held and for F10; they are translated like the
  // plain ones.
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (!down && message != WM_KEYUP && message != WM_SYSKEYUP) return std::nullopt;
  // A raw key down carries no text, so the character is not typed twice when TranslateChar sends
  // it.
  devtools::Json params = KeyParams(down ? "rawKeyDown" : "keyUp", wparam, lparam, modifiers);
  std::string key = DomKeyName(wparam);
  // A named key wins over what it typed, so Enter is not reported as a carriage return. A
  // character key uses the typed text, or "Unidentified" when there is none.
  if (key.empty()) key = typed.empty() ? "Unidentified" : Utf8(typed);
  params["key"] = key;
  // Bit 30: the key was already down, so this is the keyboard's repeat.
  if (down) params["autoRepeat"] = (lparam & (1 << 30)) != 0;
  return InputCommand{"Input.dispatchKeyEvent", std::move(params)};
}

std::optional<InputCommand> TranslateChar(WPARAM wparam, const Modifiers& modifiers,
                                          wchar_t& pending_high) {
  const wchar_t unit = static_cast<wchar_t>(wparam);
  // Characters beyond U+FFFF arrive as two messages. For U+1F600 the unit 0xD83D is stored and
  // nothing is sent; 0xDE00 then completes the pair, and both go out as one character.
  if (IS_HIGH_SURROGATE(unit)) {
    pending_high = unit;
    return std::nullopt;
  }
  std::wstring character(1, unit);
  if (IS_LOW_SURROGATE(unit)) {
    if (!pending_high) return std::nullopt;  // half a character is no character
    character.insert(character.begin(), pending_high);
  }
  // Cleared after ordinary characters too, so a high half that was never completed cannot join a
  // later low one.
  pending_high = 0;
  // Control characters other than Enter act through their key downs.
  if (unit < L' ' && unit != L'\r') return std::nullopt;
  const std::string text = Utf8(character);
  // For Enter the text stays a carriage return while the key gets its DOM name; other characters
  // use the same string for both.
  devtools::Json params = {{"type", "char"},
                           {"text", text},
                           {"unmodifiedText", text},
                           {"key", unit == L'\r' ? std::string("Enter") : text},
                           {"windowsVirtualKeyCode", static_cast<int>(unit)},
                           {"nativeVirtualKeyCode", static_cast<int>(unit)},
                           {"modifiers", ModifierBits(modifiers)}};
  return InputCommand{"Input.dispatchKeyEvent", std::move(params)};
}

}  // namespace engine
