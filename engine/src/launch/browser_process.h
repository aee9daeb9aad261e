// The running browser process with its private DevTools pipe, and the
// guarantee that it does not outlive the client: on Windows it runs in a job
// object that ends with the client; under Wine the host launcher ends it when
// its link to the client drops. Used on the engine's callback thread, and by
// CefShutdown once that thread has stopped.
#ifndef VELMORA_ENGINE_LAUNCH_BROWSER_PROCESS_H_
#define VELMORA_ENGINE_LAUNCH_BROWSER_PROCESS_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "launch/browser_discovery.h"
#include "transport/byte_channel.h"

namespace engine {

class BrowserProcess {
 public:
  virtual ~BrowserProcess() = default;

  // Ends the browser: waits up to `grace_ms` for it to leave by itself, then
  // ends it and all its helpers. Bounded.
  virtual void Stop(unsigned grace_ms) = 0;
};

struct LaunchedBrowser {
  std::unique_ptr<BrowserProcess> process;
  // The DevTools pipe, with nobody but the browser at its other end.
  std::shared_ptr<ByteChannel> pipe;
};

// Builds the switches once it is known whether the browser runs as root.
using SwitchesFor = std::function<std::vector<std::wstring>(bool run_as_root)>;

// Starts `browser`: a Windows program in a job, a host program through the
// host launcher. Fails, saying why for the player, when it cannot be started.
velmora::Result<LaunchedBrowser> StartBrowserProcess(const BrowserCandidate& browser,
                                                     const SwitchesFor& switches);

// Each way of starting, for StartBrowserProcess.
velmora::Result<LaunchedBrowser> StartInJob(const BrowserCandidate& browser,
                                            const SwitchesFor& switches);
// The launcher is velmora_host_launcher.py beside the program unless the
// caller names another.
std::wstring HostLauncherPath();
velmora::Result<LaunchedBrowser> StartThroughHostLauncher(
    const BrowserCandidate& browser, const SwitchesFor& switches,
    const std::wstring& launcher = HostLauncherPath());

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_BROWSER_PROCESS_H_
