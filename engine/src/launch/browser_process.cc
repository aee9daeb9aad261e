#include "launch/browser_process.h"

namespace engine {

velmora::Result<LaunchedBrowser> StartBrowserProcess(const BrowserCandidate& browser,
                                                     const SwitchesFor& switches) {
  return browser.host_path ? StartThroughHostLauncher(browser, switches)
                           : StartInJob(browser, switches);
}

}  // namespace engine
