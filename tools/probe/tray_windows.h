// The notification area as far as another process can see it: the shell's
// tray window and its children, and any other top-level window whose class
// names a tray (Wine's explorer keeps its icons in windows of its own).
#pragma once

#include <windows.h>

#include <vector>

namespace probe {

[[nodiscard]] std::vector<HWND> TrayWindows();

}  // namespace probe
