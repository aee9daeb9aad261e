#pragma once

#include <windows.h>

#include <span>
#include <vector>

// The game window's system-wide hotkeys. WM_HOTKEY carries the id in wParam.
enum GameHotkeyId : int {
  kHotkeyLeaveFullScreen = 1,
  kHotkeyToggleBossKey = 2,
};

struct HotkeyBinding {
  GameHotkeyId id;
  UINT modifiers;
  UINT virtualKey;
};

// Held keys do not repeat: a toggle that fired on every repeat would flicker the window.
inline constexpr HotkeyBinding kGameHotkeys[] = {
    {kHotkeyLeaveFullScreen, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'F'},
    {kHotkeyToggleBossKey, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'B'},
};

// Registers hotkeys for one window and releases them again. A combination that another program
// already holds is skipped: the game works without it. Main thread only, the thread that owns the
// window.
class HotkeyRegistrations {
 public:
  HotkeyRegistrations() = default;
  HotkeyRegistrations(const HotkeyRegistrations&) = delete;
  HotkeyRegistrations& operator=(const HotkeyRegistrations&) = delete;
  ~HotkeyRegistrations() { UnregisterAll(); }

  void RegisterAll(HWND window, std::span<const HotkeyBinding> bindings);
  // Before the window is destroyed: the registrations name it.
  void UnregisterAll() noexcept;

  [[nodiscard]] bool IsRegistered(int id) const noexcept;

 private:
  HWND m_hWnd = nullptr;
  std::vector<int> m_registeredIds;
};
