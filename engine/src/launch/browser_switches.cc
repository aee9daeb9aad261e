#include "launch/browser_switches.h"

#include <cwchar>

namespace engine {

namespace {

// The browser is reachable through its pipe alone: a switch of the program's
// or of the environment that would open a debugging port is not passed on.
bool OpensAnotherDoor(const std::wstring& word) {
  return word.starts_with(L"--remote-debugging-") || word.starts_with(L"--remote-allow-origins");
}

void AppendPassable(std::vector<std::wstring>& switches, const std::vector<std::wstring>& words) {
  for (const auto& word : words) {
    if (!OpensAnotherDoor(word)) switches.push_back(word);
  }
}

}  // namespace

std::vector<std::wstring> BrowserSwitches(const BrowserLaunchOptions& options) {
  std::vector<std::wstring> switches = {
      L"--headless",
      L"--remote-debugging-pipe",
      L"--user-data-dir=" + options.user_data_dir,
      L"--no-first-run",
      L"--no-default-browser-check",
      L"--disable-gpu",
      L"--disable-background-networking",
      L"--disable-component-update",
      L"--disable-sync",
      L"--disable-default-apps",
      L"--disable-extensions",
      L"--disable-quic",
      L"--password-store=basic",
      // Services that call home; site isolation stays on.
      L"--disable-features=Translate,MediaRouter,OptimizationHints,AutofillServerCommunication",
  };
  if (!options.locale.empty()) switches.push_back(L"--lang=" + options.locale);
  if (!options.user_agent.empty()) switches.push_back(L"--user-agent=" + options.user_agent);
  if (options.ignore_certificate_errors) switches.push_back(L"--ignore-certificate-errors");
  if (options.run_as_root) switches.push_back(L"--no-sandbox");
  if (options.device_scale_factor != 1.0) {
    wchar_t scale[32] = {};
    std::swprintf(scale, 32, L"%g", options.device_scale_factor);
    switches.push_back(std::wstring(L"--force-device-scale-factor=") + scale);
  }
  AppendPassable(switches, options.program_switches);
  AppendPassable(switches, options.extra_switches);
  return switches;
}

}  // namespace engine
