// A Windows stand-in of the browser's DevTools pipe end, since no Windows
// build of the browser runs here. Started with --remote-debugging-io-pipes,
// it answers every command with an empty result (a target id for
// Target.createTarget) and exits when its input ends. It writes what a test
// needs into the file VELMORA_STAND_IN_REPORT names: its process id, and
// whether the handle VELMORA_STAND_IN_STRAY names (inheritable in its
// parent) is usable here.
//
// With --as-client it plays the client instead: it starts the browser that
// the App Paths entry for chrome.exe names through the engine's job launcher
// and waits to be killed.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include <nlohmann/json.hpp>

#include "launch/browser_discovery.h"
#include "launch/browser_process.h"
#include "launch/system_discovery.h"

namespace {

std::wstring Environment(const wchar_t* name) { return engine::EnvironmentValue(name); }

void Report(const std::string& line) {
  FILE* file = _wfopen(Environment(L"VELMORA_STAND_IN_REPORT").c_str(), L"a");
  if (!file) return;
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

std::string Answer(const nlohmann::json& command) {
  nlohmann::json answer = {{"id", command.value("id", 0)}, {"result", nlohmann::json::object()}};
  if (command.value("method", "") == "Target.createTarget") answer["result"]["targetId"] = "T1";
  if (command.contains("sessionId")) answer["sessionId"] = command["sessionId"];
  return answer.dump();
}

int ServePipe(HANDLE in, HANDLE out) {
  Report("pid " + std::to_string(GetCurrentProcessId()));
  const std::wstring stray = Environment(L"VELMORA_STAND_IN_STRAY");
  if (!stray.empty()) {
    DWORD flags = 0;
    const auto handle = reinterpret_cast<HANDLE>(std::wcstoul(stray.c_str(), nullptr, 10));
    Report(std::string("stray handle usable: ") +
           (GetHandleInformation(handle, &flags) ? "yes" : "no"));
  }
  std::string pending;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(in, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    pending.append(buffer, read);
    for (size_t end; (end = pending.find('\0')) != std::string::npos; pending.erase(0, end + 1)) {
      const auto command = nlohmann::json::parse(pending.substr(0, end), nullptr, false);
      if (!command.is_object()) continue;
      const std::string answer = Answer(command) + '\0';
      DWORD written = 0;
      WriteFile(out, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
    }
  }
  Report("input ended");
  return 0;
}

int PlayClient() {
  engine::DiscoveryEnvironment environment = engine::CurrentDiscoveryEnvironment();
  // As on Windows: the registered browsers, not the host's.
  environment.under_wine = false;
  environment.browser_override.clear();
  const auto browser = engine::FindBrowser(environment, engine::CandidateExists);
  if (!browser) return 2;
  auto launched = engine::StartInJob(*browser, [](bool) { return std::vector<std::wstring>{}; });
  if (!launched) return 3;
  Report("client ready");
  Sleep(INFINITE);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  constexpr wchar_t kPipes[] = L"--remote-debugging-io-pipes=";
  for (int i = 1; i < argc; ++i) {
    if (std::wcscmp(argv[i], L"--as-client") == 0) return PlayClient();
    if (std::wcsncmp(argv[i], kPipes, std::wcslen(kPipes)) == 0) {
      wchar_t* rest = nullptr;
      const auto in =
          reinterpret_cast<HANDLE>(std::wcstoul(argv[i] + std::wcslen(kPipes), &rest, 10));
      const auto out = reinterpret_cast<HANDLE>(std::wcstoul(rest + 1, nullptr, 10));
      return ServePipe(in, out);
    }
  }
  return 1;
}
