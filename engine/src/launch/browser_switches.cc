#include "launch/browser_switches.h"

namespace engine {

std::vector<std::wstring> BrowserSwitches(const BrowserLaunchOptions& options) {
  std::vector<std::wstring> switches = {
      L"--headless",
      L"--remote-debugging-port=0",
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
      // One renderer per page, as the engine's frames expect: sub-frames
      // load in their page's process and pause on its session.
      L"--disable-site-isolation-trials",
      L"--disable-features=IsolateOrigins,site-per-process,Translate,MediaRouter,"
      L"OptimizationHints,AutofillServerCommunication",
  };
  if (!options.locale.empty()) switches.push_back(L"--lang=" + options.locale);
  if (!options.user_agent.empty()) switches.push_back(L"--user-agent=" + options.user_agent);
  if (options.ignore_certificate_errors) switches.push_back(L"--ignore-certificate-errors");
  if (options.run_as_root) switches.push_back(L"--no-sandbox");
  switches.insert(switches.end(), options.program_switches.begin(), options.program_switches.end());
  switches.insert(switches.end(), options.extra_switches.begin(), options.extra_switches.end());
  return switches;
}

}  // namespace engine
