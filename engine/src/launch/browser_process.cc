#include "launch/browser_process.h"

namespace engine {

std::optional<LaunchedBrowser> StartBrowserProcess(const BrowserCandidate& browser,
                                                   const SwitchesFor& switches,
                                                   std::wstring& error) {
  return browser.host_path ? StartThroughHostLauncher(browser, switches, error)
                           : StartInJob(browser, switches, error);
}

}  // namespace engine
