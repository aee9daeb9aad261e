/*
 * Starts the probe program with different switches and checks its exit code and the process type
 * its application was shown. The type comes back through a temporary file that RunProbe names on
 * the command line and reads once the probe has ended.
 */
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

struct ProbeResult {
  DWORD exit_code = 0;
  std::string seen_type;
};

ProbeResult RunProbe(const std::wstring& switches) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring out = std::wstring(temp) + L"probe-" + std::to_wstring(GetCurrentProcessId());
  // An old file would pass for the probe's answer in the case where no callback writes one.
  DeleteFileW(out.c_str());
  std::wstring line = L"engine_subprocess_probe.exe " + switches + L" --probe-out=" + out;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  ProbeResult result;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info)) {
    ADD_FAILURE() << "the probe did not start";
    return result;
  }
  // A probe still running after 30 s yields the exit code STILL_ACTIVE (259), which matches no
  // case.
  WaitForSingleObject(info.hProcess, 30000);
  GetExitCodeProcess(info.hProcess, &result.exit_code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  std::ifstream file{std::filesystem::path(out)};
  // A missing file reads as empty, which is what the browser process case expects.
  result.seen_type.assign(std::istreambuf_iterator<char>(file), {});
  DeleteFileW(out.c_str());
  return result;
}

TEST(SubprocessTest, ATypeSwitchMakesASubProcessThatShowsTheApplicationItsTypeAndEnds) {
  const struct {
    const wchar_t* switches;
    DWORD exit_code;
    const char* seen_type;
  } cases[] = {
      {L"--type=renderer", 0, "renderer"},
      {L"--type=gpu-process --lang=zh-CN", 0, "gpu-process"},
      {L"", 100, ""},  // the browser process: CefExecuteProcess returns -1, no callback
  };
  for (const auto& c : cases) {
    const ProbeResult result = RunProbe(c.switches);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.switches;
    EXPECT_EQ(result.seen_type, c.seen_type) << c.switches;
  }
}

}  // namespace
