// The DOM's names for keys (KeyboardEvent.key and .code) from what a
// Windows key message carries. Pure tables.
#ifndef VELMORA_ENGINE_VIEW_DOM_KEYS_H_
#define VELMORA_ENGINE_VIEW_DOM_KEYS_H_

#include <windows.h>

#include <string>

namespace engine {

// KeyboardEvent.location.
enum class KeyLocation { kStandard = 0, kLeft = 1, kRight = 2, kNumpad = 3 };

// The physical key: "KeyA", "ShiftRight", "NumpadEnter"; empty for a scan
// code no keyboard layout gives.
std::string DomCode(unsigned scan_code, bool extended);
// The named key for keys that type no character ("Enter", "ArrowUp", "F5");
// empty for character keys.
std::string DomKeyName(WPARAM virtual_key);
KeyLocation DomKeyLocation(const std::string& dom_code);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_DOM_KEYS_H_
