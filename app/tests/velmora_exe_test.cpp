// The built Velmora.exe as the player starts it. The browser is pointed at a program that does not
// exist, so the engine gives up at once and no Chromium starts.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/browser_process.h"
#include "app/single_instance.h"

namespace {

std::wstring WindowsPath(std::wstring hostPath) {
  for (wchar_t& c : hostPath) c = c == L'/' ? L'\\' : c;
  return L"Z:" + hostPath;
}

const std::wstring kVelmoraExe = WindowsPath(VELMORA_EXE_PATH);

// A started Velmora.exe; ends it if a test leaves it running.
class ClientProcess {
 public:
  explicit ClientProcess(const std::wstring& exe) {
    SetEnvironmentVariableW(L"VELMORA_BROWSER", L"C:\\no-such-browser\\chrome.exe");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + exe + L"\"";
    m_started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &m_info) != FALSE;
    SetEnvironmentVariableW(L"VELMORA_BROWSER", nullptr);
  }
  ~ClientProcess() {
    if (!m_started) return;
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(m_info.hProcess, 99);
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
  }
  bool Started() const { return m_started; }
  DWORD Id() const { return m_info.dwProcessId; }

  // The exit code, running this thread's messages meanwhile (the client may send to our windows).
  std::optional<DWORD> WaitForExit(DWORD boundMs = 60000) {
    const ULONGLONG giveUp = GetTickCount64() + boundMs;
    while (GetTickCount64() < giveUp) {
      const DWORD wait = MsgWaitForMultipleObjects(1, &m_info.hProcess, FALSE, 50, QS_ALLINPUT);
      if (wait == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(m_info.hProcess, &code);
        return code;
      }
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return std::nullopt;
  }

 private:
  PROCESS_INFORMATION m_info{};
  bool m_started = false;
};

// Polls until `condition` holds; false if it never does within a generous bound.
template <typename Condition>
bool Eventually(Condition condition, DWORD boundMs = 60000) {
  const ULONGLONG giveUp = GetTickCount64() + boundMs;
  while (!condition()) {
    if (GetTickCount64() > giveUp) return false;
    Sleep(50);
  }
  return true;
}

TEST(VelmoraExeTest, ASecondStartBringsTheRunningClientForwardAndExitsWithZero) {
  const SingleInstance running;
  ASSERT_TRUE(running.IsFirst());
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"XMLWnd";
  RegisterClassW(&wc);
  const HWND hClient = CreateWindowExW(0, L"XMLWnd", L"Velmora", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       100, 100, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(hClient, SW_MINIMIZE);

  ClientProcess second(kVelmoraExe);
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_FALSE(IsIconic(hClient));
  EXPECT_TRUE(IsWindowVisible(hClient));
  DestroyWindow(hClient);
}

TEST(VelmoraExeTest, ClosingTheLoginWindowWithoutTheCloseButtonEndsTheRunWithZero) {
  ClientProcess client(kVelmoraExe);
  ASSERT_TRUE(client.Started());
  HWND hLogin = nullptr;
  ASSERT_TRUE(Eventually([&] {
    return (hLogin = FindVisibleClientWindow(client.Id())) != nullptr;
  })) << "the login window never showed";
  PostMessageW(hLogin, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(client.WaitForExit(), std::optional<DWORD>(0));
}

TEST(VelmoraExeTest, WithoutItsSkinsTheClientExitsWithAnErrorInsteadOfRunningWindowless) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"velmora-no-skin-" + std::to_wstring(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring copy = folder + L"\\Velmora.exe";
  ASSERT_TRUE(CopyFileW(kVelmoraExe.c_str(), copy.c_str(), FALSE));
  {
    ClientProcess client(copy);
    ASSERT_TRUE(client.Started());
    EXPECT_EQ(client.WaitForExit(), std::optional<DWORD>(kExitNoLoginWindow));
  }
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
}

// The strings Explorer shows in the file's properties, read the way it reads them.
std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(VelmoraExeTest, ItsVersionResourceCarriesTheProjectVersionProductAndDescription) {
  const DWORD size = GetFileVersionInfoSizeW(kVelmoraExe.c_str(), nullptr);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(kVelmoraExe.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const std::wstring fixedVersion = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                                    std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                                    std::to_wstring(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(fixedVersion, VELMORA_VERSION);
  EXPECT_EQ(VersionString(info, L"FileVersion"), VELMORA_VERSION);
  EXPECT_EQ(VersionString(info, L"ProductName"), L"Velmora");
  EXPECT_EQ(VersionString(info, L"FileDescription"), L"Velmora game client");
}

}  // namespace
