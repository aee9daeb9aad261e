// Under Xvfb no window manager answers, and Wine waits two seconds on every hide of a top-level
// window that it has left to one: the login window tests hide windows hundreds of times. This test
// program's windows are therefore left unmanaged (Wine's per-program "Managed" setting, read when
// the first window is made, so set before main). Windows itself ignores the key.

#include <windows.h>

#include <string>

namespace {

bool LeaveThisProgramsWindowsUnmanaged() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program = path;
  program = program.substr(program.find_last_of(L'\\') + 1);
  const std::wstring key = L"Software\\Wine\\AppDefaults\\" + program + L"\\X11 Driver";
  return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Managed", REG_SZ, L"N", sizeof(L"N")) ==
         ERROR_SUCCESS;
}

[[maybe_unused]] const bool g_unmanaged = LeaveThisProgramsWindowsUnmanaged();

}  // namespace
