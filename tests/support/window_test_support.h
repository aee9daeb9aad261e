#pragma once
// What the window tests of every layer share: running this thread's messages, reading a window's
// painted pixels, and comparing and printing the plain Win32 structs.

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>

// Handles what is waiting in this thread's queue, without waiting for more. A WM_QUIT stays in the
// queue for the code under test to find.
inline void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Pumps messages for `ms` milliseconds.
inline void PumpFor(DWORD ms) {
  const DWORD start = ::GetTickCount();
  for (DWORD now = start; now - start < ms; now = ::GetTickCount()) {
    PumpMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - (now - start), QS_ALLINPUT);
  }
  PumpMessages();
}

// Pumps messages until done() holds or five seconds pass; returns done(). The window manager and
// Wine apply some window changes a little later.
inline bool PumpUntil(const std::function<bool()>& done) {
  const DWORD start = ::GetTickCount();
  while (!done() && ::GetTickCount() - start < 5000) PumpFor(20);
  return done();
}

// The pixel at (x, y) of what `window` paints into a memory bitmap of `size` (WM_PRINTCLIENT),
// whatever covers the window on screen.
inline COLORREF PrintedPixelAt(HWND window, SIZE size, int x, int y) {
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
  const HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  const COLORREF pixel = ::GetPixel(memory, x, y);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return pixel;
}

// RECT, SIZE and POINT are plain C structs; tests compare and print them.
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
inline std::ostream& operator<<(std::ostream& os, const SIZE& s) {
  return os << s.cx << "x" << s.cy;
}
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& os, const POINT& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}

// The folder of the running test program, where the build puts its helpers and fixtures.
inline std::wstring TestsFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring program = path;
  return program.substr(0, program.find_last_of(L"\\/") + 1);
}

// The DPI the test run gave this test's Wine prefix (VELMORA_TEST_DPI; 96 when unset). Tests that
// hold at any DPI check that they run at it, so that a run meant for 150 % cannot pass at 100 %.
inline UINT TestRunDpi() {
  wchar_t value[16] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"VELMORA_TEST_DPI", value, 16);
  const UINT dpi = length > 0 && length < 16 ? static_cast<UINT>(_wtoi(value)) : 0;
  return dpi > 0 ? dpi : 96;
}
