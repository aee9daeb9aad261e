// The floor of the start-up and memory figures: a minimal Win32 program that
// shows one window and waits to be ended. Given DLL names, it loads them
// first, so that its working set can stand beside a program with that DLL set.
//   velmora_bench_window.exe [DLL ...]
#include <windows.h>
#include <shellapi.h>

namespace {

constexpr wchar_t kClassName[] = L"VelmoraBenchFloor";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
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
