#include "ui/game_hotkeys.h"

#include <algorithm>

void HotkeyRegistrations::RegisterAll(HWND window, std::span<const HotkeyBinding> bindings) {
  UnregisterAll();
  m_hWnd = window;
  for (const HotkeyBinding& binding : bindings) {
    if (RegisterHotKey(window, binding.id, binding.modifiers, binding.virtualKey)) {
      m_registeredIds.push_back(binding.id);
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
