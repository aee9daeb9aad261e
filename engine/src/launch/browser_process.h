// The running browser process, and the guarantee that it does not outlive
// the client: on Windows it runs in a job object that ends with the client;
// under Wine the host launcher ends it when its loopback link to the client
// drops. Used on the engine's UI thread, and by CefShutdown once that thread
// has stopped.
#ifndef VELMORA_ENGINE_LAUNCH_BROWSER_PROCESS_H_
#define VELMORA_ENGINE_LAUNCH_BROWSER_PROCESS_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launch/browser_discovery.h"

namespace engine {

class BrowserProcess {
 public:
  virtual ~BrowserProcess() = default;

  // Ends the browser: waits up to `grace_ms` for it to leave by itself, then
  // ends it and all its helpers. Bounded.
  virtual void Stop(unsigned grace_ms) = 0;
  // True once the browser has gone.
  [[nodiscard]] virtual bool HasExited() = 0;
};

// Builds the switches once it is known whether the browser runs as root.
using SwitchesFor = std::function<std::vector<std::wstring>(bool run_as_root)>;

// Starts `browser`; null with `error` set when it cannot be started.
std::unique_ptr<BrowserProcess> StartBrowserProcess(const BrowserCandidate& browser,
                                                    const SwitchesFor& switches,
                                                    std::wstring& error);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_BROWSER_PROCESS_H_
