#include "launch/browser_switches.h"

#include <cwchar>
#include <string_view>

namespace engine {

namespace {

constexpr wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// The name of the switch that `word` is to the browser, as it parses its
// command line: after "--", "-" or "/" (Windows), up to any "=", in lower
// case (Windows takes names in any case); empty for a word that is no switch.
std::wstring SwitchName(std::wstring_view word) {
  for (std::wstring_view prefix : {L"--", L"-", L"/"}) {
    if (!word.starts_with(prefix)) continue;
    word.remove_prefix(prefix.size());
    std::wstring name(word.substr(0, word.find(L'=')));
    for (wchar_t& c : name) c = AsciiLower(c);
    return name;
  }
  return {};
}

// The browser is reachable through its pipe alone: a switch of the program's
// or of the environment that would open a debugging port is not passed on.
bool OpensAnotherDoor(const std::wstring& word) {
  const std::wstring name = SwitchName(word);
  return name.starts_with(L"remote-debugging-") || name.starts_with(L"remote-allow-origins");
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
      // Pages of the browser's own that nobody sees would each take a renderer: no start-up
      // window (its new-tab page), and no web pages behind each window's address bar popup.
      L"--no-startup-window",
      // Services that call home, and those popups; site isolation stays on.
      L"--disable-features=Translate,MediaRouter,OptimizationHints,AutofillServerCommunication,"
      L"WebUIOmniboxPopup,WebUIOmniboxAimPopup,WebUIOmniboxFullPopup",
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
