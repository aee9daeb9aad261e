// The command line the browser is started with. Pure.
#ifndef VELMORA_ENGINE_LAUNCH_BROWSER_SWITCHES_H_
#define VELMORA_ENGINE_LAUNCH_BROWSER_SWITCHES_H_

#include <string>
#include <vector>

namespace engine {

struct BrowserLaunchOptions {
  std::wstring user_data_dir;  // as the browser sees it (a host path under Wine)
  std::wstring locale;         // empty: the browser's own
  std::wstring user_agent;
  bool ignore_certificate_errors = false;
  bool run_as_root = false;
  // Device pixels per CSS pixel of the browser's own screen, which its
  // frames are drawn at: the player's primary monitor's scale.
  double device_scale_factor = 1.0;
  // The program's switches (OnBeforeCommandLineProcessing) and the extra
  // ones of VELMORA_BROWSER_ARGS, as "--name[=value]" words.
  std::vector<std::wstring> program_switches;
  std::vector<std::wstring> extra_switches;
};

// Headless with DevTools on its private pipe (on Windows the starter adds
// which handles), quiet on a machine without network, with none of the
// browser's own pages that nobody sees, then the program's and
// the extra switches, less any that would open a debugging port. The sandbox
// is turned off only for a browser that runs as root, where it cannot start.
std::vector<std::wstring> BrowserSwitches(const BrowserLaunchOptions& options);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_BROWSER_SWITCHES_H_
