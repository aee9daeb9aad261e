/*
 * Gathers from environment variables and the registry where browsers may be installed, and checks
 * that a candidate is an existing file and not a folder.
 */
#include "launch/system_discovery.h"

#include <windows.h>

#include "launch/host_path.h"

namespace engine {

namespace {

std::wstring RegisteredPath(HKEY root, const wchar_t* program) {
  const std::wstring key =
      std::wstring(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + program;
  wchar_t value[MAX_PATH] = {};
  // In bytes, as the registry call counts: 520 for 260 characters.
  DWORD size = sizeof(value);
  // A missing value, or one too long for the buffer, gives an empty path.
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  return value;
}

}  // namespace

std::wstring EnvironmentValue(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  // The first call counts the terminator, this one does not: for "C:\X" 5, then 4.
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

DiscoveryEnvironment CurrentDiscoveryEnvironment() {
  DiscoveryEnvironment environment;
  environment.browser_override = EnvironmentValue(L"VELMORA_BROWSER");
  environment.under_wine = RunningUnderWine();
  environment.program_files = EnvironmentValue(L"ProgramFiles");
  environment.program_files_x86 = EnvironmentValue(L"ProgramFiles(x86)");
  environment.local_app_data = EnvironmentValue(L"LOCALAPPDATA");
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (const wchar_t* program : {L"chrome.exe", L"msedge.exe"}) {
      // Unregistered programs leave empty entries, so the list gets four: the user's two, then the
      // machine's two.
      environment.registered_paths.push_back(RegisteredPath(root, program));
    }
  }
  return environment;
}

bool CandidateExists(const BrowserCandidate& candidate) {
  const std::wstring path = candidate.host_path ? ToDosPath(candidate.path) : candidate.path;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace engine
