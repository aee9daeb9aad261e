/*
 * Registers a window's hotkeys one by one and remembers only the ids Windows accepted, so that
 * release and lookup never count a refused one.
 */
#include "ui/game_hotkeys.h"

#include <algorithm>
#include <string>

#include "base/log.h"

void HotkeyRegistrations::RegisterAll(HWND window, std::span<const HotkeyBinding> bindings) {
  // The old ids can be released only with the old window, so this must come before m_hWnd is
  // overwritten.
  UnregisterAll();
  m_hWnd = window;
  for (const HotkeyBinding& binding : bindings) {
    if (RegisterHotKey(window, binding.id, binding.modifiers, binding.virtualKey)) {
      m_registeredIds.push_back(binding.id);
    } else {
      // Another program holds the key: the game goes on without it.
      velmora::Log("ui", "hotkey " + std::to_string(binding.id) + " refused (error " +
                             std::to_string(GetLastError()) + ")");
    }
  }
}

void HotkeyRegistrations::UnregisterAll() noexcept {
  for (int id : m_registeredIds) UnregisterHotKey(m_hWnd, id);
  m_registeredIds.clear();
  m_hWnd = nullptr;
}

bool HotkeyRegistrations::IsRegistered(int id) const noexcept {
  return std::find(m_registeredIds.begin(), m_registeredIds.end(), id) != m_registeredIds.end();
}
