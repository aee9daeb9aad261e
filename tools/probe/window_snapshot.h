// What the probe reports of one window, read through Win32 from outside the
// window's process. Main thread of the probe only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace probe {

struct WindowSnapshot {
  HWND hwnd = nullptr;
  std::wstring className;
  std::wstring caption;  // the text Windows keeps for the window (GetWindowText)
  std::wstring text;     // what the window answers to WM_GETTEXT
  RECT windowRect{};     // screen coordinates
  RECT clientRect{};     // screen coordinates
  bool visible = false;  // IsWindowVisible: the window and all its ancestors shown
  LONG style = 0;
  LONG exStyle = 0;
  HWND owner = nullptr;
  HWND parent = nullptr;
  DWORD processId = 0;
};

[[nodiscard]] WindowSnapshot TakeSnapshot(HWND hwnd);

// Top-level windows of the class (every one when className is empty), in Z order.
[[nodiscard]] std::vector<HWND> TopLevelWindows(const std::wstring& className);

// Every descendant of root whose class is className (every one when empty).
[[nodiscard]] std::vector<HWND> DescendantWindows(HWND root, const std::wstring& className);

}  // namespace probe
