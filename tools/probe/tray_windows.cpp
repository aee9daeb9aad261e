/*
 * Collects each top-level window whose class name contains "tray" in any letter case, followed
 * directly by all its descendants. The empty class name passed to both searches matches every
 * window, so descendants are included whatever their class.
 */
#include "tray_windows.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "window_snapshot.h"

namespace probe {

namespace {

bool NamesATray(std::wstring className) {
  std::transform(className.begin(), className.end(), className.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return className.find(L"tray") != std::wstring::npos;
}

}  // namespace

std::vector<HWND> TrayWindows() {
  std::vector<HWND> found;
  for (HWND top : TopLevelWindows(L"")) {
    if (!NamesATray(TakeSnapshot(top).className)) continue;
    found.push_back(top);
    for (HWND child : DescendantWindows(top, L"")) found.push_back(child);
  }
  return found;
}

}  // namespace probe
