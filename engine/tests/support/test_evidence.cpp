/*
 * Collects a log and a screenshot per test and keeps them only after a failure. The constructor
 * derives the folder from the running test's name and sets the log variable, so it has to run
 * before the engine reads that variable. The screenshot comes next, while windows are up, then
 * Finish once the engine has stopped. A log path found in the environment is used as it is, and
 * neither deleted nor unset.
 */
#include "support/test_evidence.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h.
#include <shlobj.h>

#include <cstdio>

#include "launch/host_path.h"
#include "window_capture.h"
#include "window_test_support.h"

namespace {

constexpr wchar_t kLogVariable[] = L"VELMORA_ENGINE_LOG";
constexpr wchar_t kDesktopFile[] = L"desktop.bmp";

// "Suite.Test", with the slashes of parameterised names made harmless.
std::wstring RunningTestName() {
  // Google Test gives null here when no test is running, so a TestEvidence must be created during
  // a test.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    // A slash would split the name into nested folders: "Sizes/View.Opens/0" becomes
    // "Sizes_View.Opens_0".
    if (c == '/') c = '_';
  }
  return std::wstring(name.begin(), name.end());
}

// build\tests\ holds the test programs; the evidence goes beside them.
std::wstring EvidenceFolder() {
  const std::wstring relative = TestsFolder() + L"..\\test-evidence\\" + RunningTestName() + L"\\";
  wchar_t full[MAX_PATH] = {};
  return GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr) ? full : relative;
}

std::optional<std::wstring> Variable(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  // Zero means unset or empty. For a value that does not fit, the call returns the size needed,
  // which is at least MAX_PATH. Both count as no choice.
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return value;
}

// As a reader of the test's output on the host finds it.
std::string Shown(const std::wstring& path) {
  const std::wstring host = engine::ToHostPath(path).value_or(path);
  return std::string(host.begin(), host.end());
}

}  // namespace

// The members are initialised in the order of their declaration, and `log_` needs the two before
// it.
TestEvidence::TestEvidence()
    : folder_(EvidenceFolder()),
      chosen_log_(Variable(kLogVariable)),
      log_(chosen_log_.value_or(folder_ + L"engine.log")) {
  SHCreateDirectoryExW(nullptr, folder_.c_str(), nullptr);
  // An earlier run's, of this test run alone.
  DeleteFileW((folder_ + kDesktopFile).c_str());
  if (chosen_log_) return;
  // With the old log gone, the file's existence tells Finish whether the engine logged anything in
  // this run.
  DeleteFileW(log_.c_str());
  SetEnvironmentVariableW(kLogVariable, log_.c_str());
}

TestEvidence::~TestEvidence() {
  // Unset again, or the next test would take this test's log for one chosen by whoever runs the
  // tests.
  if (!chosen_log_) SetEnvironmentVariableW(kLogVariable, nullptr);
}

void TestEvidence::CaptureDesktopIfFailed() {
  if (!::testing::Test::HasFailure()) return;
  const auto desktop = probe::CaptureClient(GetDesktopWindow(), probe::CaptureSource::kScreen);
  desktop_taken_ = desktop && probe::WriteBmp(*desktop, folder_ + kDesktopFile);
}

void TestEvidence::Finish() {
  if (!::testing::Test::HasFailure()) {
    // RemoveDirectoryW removes only an empty folder, so the log has to go first; a folder that
    // holds anything else stays.
    if (!chosen_log_) DeleteFileW(log_.c_str());
    RemoveDirectoryW(folder_.c_str());
    return;
  }
  const bool logged = GetFileAttributesW(log_.c_str()) != INVALID_FILE_ATTRIBUTES;
  const std::wstring desktop = folder_ + kDesktopFile;
  std::printf("evidence of the failure:\n  %s%s\n  %s\n  the test's output: above\n",
              Shown(log_).c_str(), logged ? "" : " (the engine logged nothing)",
              desktop_taken_ ? Shown(desktop).c_str() : "no screenshot: the capture failed");
  std::fflush(stdout);
}
