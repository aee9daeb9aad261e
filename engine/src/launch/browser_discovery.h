// Where to look for an installed Chromium-family browser, in order. Pure: the
// caller supplies the environment, and checks the candidates itself.
#ifndef VELMORA_ENGINE_LAUNCH_BROWSER_DISCOVERY_H_
#define VELMORA_ENGINE_LAUNCH_BROWSER_DISCOVERY_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DiscoveryEnvironment {
  std::wstring browser_override;  // VELMORA_BROWSER
  bool under_wine = false;
  // Folders from the environment (empty when unset).
  std::wstring program_files;
  std::wstring program_files_x86;
  std::wstring local_app_data;
  // Paths the registry's App Paths entries name for chrome.exe and msedge.exe.
  std::vector<std::wstring> registered_paths;
};

struct BrowserCandidate {
  std::wstring path;
  // A host path ("/usr/bin/chromium"), started through the host launcher.
  bool host_path = false;
};

// The override alone when it is set (a host path when it starts with "/"
// under Wine); under Wine the host's Chromium and Chrome; on Windows the
// registered browsers, then Chrome, Edge and Chromium in their usual folders.
std::vector<BrowserCandidate> BrowserCandidates(const DiscoveryEnvironment& environment);

// Where the search looks, in its order, as the player is told when it finds
// nothing: on Windows the registry's entries first, then every candidate path.
std::vector<std::wstring> SearchedPlaces(const DiscoveryEnvironment& environment);

// The first candidate that `exists` accepts.
std::optional<BrowserCandidate> FindBrowser(
    const DiscoveryEnvironment& environment,
    const std::function<bool(const BrowserCandidate&)>& exists);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_BROWSER_DISCOVERY_H_
