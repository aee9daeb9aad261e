/*
 * Translates Windows key data into the names DOM keyboard events use. DomCode goes by scan code
 * and extended flag, and so names the physical key whatever the layout; DomKeyName goes by the
 * virtual key, and so names what the key does. DomKeyLocation takes a code name such as DomCode
 * returns, so the code has to be worked out first. A key that the tables don't hold gives an empty
 * string.
 */
#include "view/dom_keys.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Scan code and extended flag pick a row together, since many keys share a scan code: 0x1C is
// "Enter", and with the flag "NumpadEnter". For 0x45, window messages set the flag for NumLock and
// leave it clear for Pause, so those two rows must not be swapped.
struct ScanCode {
  unsigned scan;
  bool extended;
  const char* code;
};

// Scan code set 1, as WM_KEYDOWN's lParam carries it.
constexpr ScanCode kScanCodes[] = {
    {0x01, false, "Escape"},
    {0x02, false, "Digit1"},
    {0x03, false, "Digit2"},
    {0x04, false, "Digit3"},
    {0x05, false, "Digit4"},
    {0x06, false, "Digit5"},
    {0x07, false, "Digit6"},
    {0x08, false, "Digit7"},
    {0x09, false, "Digit8"},
    {0x0A, false, "Digit9"},
    {0x0B, false, "Digit0"},
    {0x0C, false, "Minus"},
    {0x0D, false, "Equal"},
    {0x0E, false, "Backspace"},
    {0x0F, false, "Tab"},
    {0x10, false, "KeyQ"},
    {0x11, false, "KeyW"},
    {0x12, false, "KeyE"},
    {0x13, false, "KeyR"},
    {0x14, false, "KeyT"},
    {0x15, false, "KeyY"},
    {0x16, false, "KeyU"},
    {0x17, false, "KeyI"},
    {0x18, false, "KeyO"},
    {0x19, false, "KeyP"},
    {0x1A, false, "BracketLeft"},
    {0x1B, false, "BracketRight"},
    {0x1C, false, "Enter"},
    {0x1C, true, "NumpadEnter"},
    {0x1D, false, "ControlLeft"},
    {0x1D, true, "ControlRight"},
    {0x1E, false, "KeyA"},
    {0x1F, false, "KeyS"},
    {0x20, false, "KeyD"},
    {0x21, false, "KeyF"},
    {0x22, false, "KeyG"},
    {0x23, false, "KeyH"},
    {0x24, false, "KeyJ"},
    {0x25, false, "KeyK"},
    {0x26, false, "KeyL"},
    {0x27, false, "Semicolon"},
    {0x28, false, "Quote"},
    {0x29, false, "Backquote"},
    {0x2A, false, "ShiftLeft"},
    {0x2B, false, "Backslash"},
    {0x2C, false, "KeyZ"},
    {0x2D, false, "KeyX"},
    {0x2E, false, "KeyC"},
    {0x2F, false, "KeyV"},
    {0x30, false, "KeyB"},
    {0x31, false, "KeyN"},
    {0x32, false, "KeyM"},
    {0x33, false, "Comma"},
    {0x34, false, "Period"},
    {0x35, false, "Slash"},
    {0x35, true, "NumpadDivide"},
    {0x36, false, "ShiftRight"},
    {0x37, false, "NumpadMultiply"},
    {0x37, true, "PrintScreen"},
    {0x38, false, "AltLeft"},
    {0x38, true, "AltRight"},
    {0x39, false, "Space"},
    {0x3A, false, "CapsLock"},
    {0x3B, false, "F1"},
    {0x3C, false, "F2"},
    {0x3D, false, "F3"},
    {0x3E, false, "F4"},
    {0x3F, false, "F5"},
    {0x40, false, "F6"},
    {0x41, false, "F7"},
    {0x42, false, "F8"},
    {0x43, false, "F9"},
    {0x44, false, "F10"},
    {0x45, false, "Pause"},
    {0x45, true, "NumLock"},
    {0x46, false, "ScrollLock"},
    {0x47, false, "Numpad7"},
    {0x47, true, "Home"},
    {0x48, false, "Numpad8"},
    {0x48, true, "ArrowUp"},
    {0x49, false, "Numpad9"},
    {0x49, true, "PageUp"},
    {0x4A, false, "NumpadSubtract"},
    {0x4B, false, "Numpad4"},
    {0x4B, true, "ArrowLeft"},
    {0x4C, false, "Numpad5"},
    {0x4D, false, "Numpad6"},
    {0x4D, true, "ArrowRight"},
    {0x4E, false, "NumpadAdd"},
    {0x4F, false, "Numpad1"},
    {0x4F, true, "End"},
    {0x50, false, "Numpad2"},
    {0x50, true, "ArrowDown"},
    {0x51, false, "Numpad3"},
    {0x51, true, "PageDown"},
    {0x52, false, "Numpad0"},
    {0x52, true, "Insert"},
    {0x53, false, "NumpadDecimal"},
    {0x53, true, "Delete"},
    {0x56, false, "IntlBackslash"},
    {0x57, false, "F11"},
    {0x58, false, "F12"},
    {0x5B, true, "MetaLeft"},
    {0x5C, true, "MetaRight"},
    {0x5D, true, "ContextMenu"},
};

struct NamedKey {
  WPARAM virtual_key;
  const char* name;
};

// Keys that type a character, such as letters and digits, have no row, so DomKeyName returns an
// empty string for them. Shift, Control and Alt stand without a side, as WM_KEYDOWN reports them,
// and both Windows keys are "Meta"; the side has to come from DomKeyLocation.
constexpr NamedKey kNamedKeys[] = {
    {VK_RETURN, "Enter"},      {VK_BACK, "Backspace"},   {VK_TAB, "Tab"},
    {VK_ESCAPE, "Escape"},     {VK_DELETE, "Delete"},    {VK_INSERT, "Insert"},
    {VK_HOME, "Home"},         {VK_END, "End"},          {VK_PRIOR, "PageUp"},
    {VK_NEXT, "PageDown"},     {VK_LEFT, "ArrowLeft"},   {VK_RIGHT, "ArrowRight"},
    {VK_UP, "ArrowUp"},        {VK_DOWN, "ArrowDown"},   {VK_SHIFT, "Shift"},
    {VK_CONTROL, "Control"},   {VK_MENU, "Alt"},         {VK_LWIN, "Meta"},
    {VK_RWIN, "Meta"},         {VK_CAPITAL, "CapsLock"}, {VK_NUMLOCK, "NumLock"},
    {VK_SCROLL, "ScrollLock"}, {VK_PAUSE, "Pause"},      {VK_SNAPSHOT, "PrintScreen"},
    {VK_APPS, "ContextMenu"},  {VK_CLEAR, "Clear"},      {VK_PROCESSKEY, "Process"},
};

}  // namespace

// Both parts must match: 0x4C with the extended flag has no row, so the result is empty, not
// "Numpad5".
std::string DomCode(unsigned scan_code, bool extended) {
  const auto* found = std::find_if(
      std::begin(kScanCodes), std::end(kScanCodes),
      [&](const ScanCode& entry) { return entry.scan == scan_code && entry.extended == extended; });
  return found == std::end(kScanCodes) ? std::string() : std::string(found->code);
}

std::string DomKeyName(WPARAM virtual_key) {
  if (virtual_key >= VK_F1 && virtual_key <= VK_F24) {
    // VK_F1 to VK_F24 are consecutive, so the distance from VK_F1 plus one is the key's number:
    // VK_F13 is 0x7C, and 0x7C - 0x70 + 1 = 13 gives "F13".
    std::string name = std::to_string(virtual_key - VK_F1 + 1);
    name.insert(name.begin(), 'F');
    return name;
  }
  for (const auto& named : kNamedKeys) {
    if (named.virtual_key == virtual_key) return named.name;
  }
  return {};
}

KeyLocation DomKeyLocation(const std::string& dom_code) {
  if (dom_code.starts_with("Numpad")) return KeyLocation::kNumpad;
  // The side is read from the name's ending: "ShiftLeft" is left. "ArrowLeft" and "BracketLeft"
  // end the same way but are not the left one of two like keys, so they are kept out and count as
  // standard. A new code ending in "Left" or "Right" needs the same thought.
  if (dom_code.ends_with("Left") && !dom_code.starts_with("Arrow") && dom_code != "BracketLeft")
    return KeyLocation::kLeft;
  if (dom_code.ends_with("Right") && !dom_code.starts_with("Arrow") && dom_code != "BracketRight")
    return KeyLocation::kRight;
  return KeyLocation::kStandard;
}

}  // namespace engine
