// The floor of the start-up and memory figures: a minimal Win32 program that
// shows one window and waits to be ended. Given DLL names, it loads them
// first, so that its working set can stand beside a program with that DLL set.
// With --start-time it shows nothing: it prints the Unix time in milliseconds
// at which its entry point ran and ends, which times Wine's start of a process.
//   velmora_bench_window.exe [DLL ...]
//   velmora_bench_window.exe --start-time
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr wchar_t kClassName[] = L"VelmoraBenchFloor";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// 100 ns ticks since 1601 to milliseconds since 1970.
double UnixMilliseconds() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<double>(ticks - 116444736000000000ULL) / 10000.0;
}

int PrintStartTime() {
  char line[64];
  const int length =
      std::snprintf(line, sizeof(line), "{\"started_ms\": %.3f}\n", UnixMilliseconds());
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args && count == 2 && std::wcscmp(args[1], L"--start-time") == 0) {
    LocalFree(args);
    return PrintStartTime();
  }
  for (int i = 1; args && i < count; ++i) LoadLibraryW(args[i]);
  LocalFree(args);

  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = kClassName;
  RegisterClassW(&window_class);
  CreateWindowExW(0, kClassName, L"floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                  nullptr, nullptr, instance, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
