/*
 * Checks the game's hotkey table, and that HotkeyRegistrations holds and gives up system-wide
 * combinations. The registration tests pass two bindings to RegisterAll for a hidden window, then
 * compare IsRegistered with what the system says through a probe registration. A combination held
 * elsewhere must not cost the window its other one, and releasing must leave the other holder
 * alone.
 */
#include "ui/game_hotkeys.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// A plain hidden window to receive the hotkeys.
class HotkeyWindow {
 public:
  HotkeyWindow()
      : m_hWnd(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr)) {}
  ~HotkeyWindow() { DestroyWindow(m_hWnd); }
  HWND get() const { return m_hWnd; }

 private:
  HWND m_hWnd;
};

// Hotkeys are global to the Wine session and tests run in parallel processes, some of them with
// game windows that hold the game's own combinations: each test takes combinations that nothing
// else uses.
constexpr UINT kTestModifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_NOREPEAT;

// Asks the system by registering the combination for this thread, with no window, and dropping it
// at once. The attempt fails while anybody holds the combination, this process included.
[[nodiscard]] bool CombinationIsFree(const HotkeyBinding& binding) {
  constexpr int kProbeId = 0x7F00;
  if (!RegisterHotKey(nullptr, kProbeId, binding.modifiers, binding.virtualKey)) return false;
  UnregisterHotKey(nullptr, kProbeId);
  return true;
}

TEST(GameHotkeys, CtrlAltFLeavesFullScreenAndCtrlAltBTogglesTheBossKey) {
  ASSERT_EQ(std::size(kGameHotkeys), 2u);
  EXPECT_EQ(kGameHotkeys[0].id, kHotkeyLeaveFullScreen);
  EXPECT_EQ(kGameHotkeys[0].virtualKey, static_cast<UINT>('F'));
  EXPECT_EQ(kGameHotkeys[1].id, kHotkeyToggleBossKey);
  EXPECT_EQ(kGameHotkeys[1].virtualKey, static_cast<UINT>('B'));
  for (const auto& binding : kGameHotkeys) {
    // MOD_NOREPEAT is masked out, so a binding passes with or without it; the other modifiers must
    // be exactly Ctrl and Alt.
    EXPECT_EQ(binding.modifiers & ~MOD_NOREPEAT, static_cast<UINT>(MOD_CONTROL | MOD_ALT));
  }
}

TEST(HotkeyRegistrations, HoldsEveryFreeCombinationUntilReleased) {
  const HotkeyBinding kTestHotkeys[] = {{kHotkeyLeaveFullScreen, kTestModifiers, VK_F19},
                                        {kHotkeyToggleBossKey, kTestModifiers, VK_F20}};
  HotkeyWindow window;
  {
    // The inner scope ends the registrations while the window still exists, so the destructor
    // alone must free both combinations.
    HotkeyRegistrations hotkeys;
    hotkeys.RegisterAll(window.get(), kTestHotkeys);
    for (const auto& binding : kTestHotkeys) {
      EXPECT_TRUE(hotkeys.IsRegistered(binding.id));
      EXPECT_FALSE(CombinationIsFree(binding));
    }
  }
  for (const auto& binding : kTestHotkeys) EXPECT_TRUE(CombinationIsFree(binding));
}

TEST(HotkeyRegistrations, SkipsACombinationHeldElsewhere) {
  const HotkeyBinding kTestHotkeys[] = {{kHotkeyLeaveFullScreen, kTestModifiers, VK_F21},
                                        {kHotkeyToggleBossKey, kTestModifiers, VK_F22}};
  const HotkeyBinding& taken = kTestHotkeys[1];
  // The test's own thread is the other holder. Its id differs from the probe's 0x7F00, so the two
  // registrations cannot be confused.
  ASSERT_TRUE(RegisterHotKey(nullptr, 0x7E00, taken.modifiers, taken.virtualKey));
  HotkeyWindow window;
  HotkeyRegistrations hotkeys;
  hotkeys.RegisterAll(window.get(), kTestHotkeys);
  EXPECT_FALSE(hotkeys.IsRegistered(taken.id));
  EXPECT_TRUE(hotkeys.IsRegistered(kTestHotkeys[0].id));
  hotkeys.UnregisterAll();
  // Releasing ours leaves the other holder's registration alone.
  EXPECT_FALSE(CombinationIsFree(taken));
  UnregisterHotKey(nullptr, 0x7E00);
}

}  // namespace
