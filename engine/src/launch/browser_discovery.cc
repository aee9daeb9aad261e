#include "launch/browser_discovery.h"

namespace engine {

namespace {

constexpr const wchar_t* kHostBrowsers[] = {
    L"/usr/bin/chromium",         L"/usr/bin/chromium-browser", L"/usr/lib/chromium/chromium",
    L"/snap/bin/chromium",        L"/usr/bin/google-chrome",    L"/usr/bin/google-chrome-stable",
    L"/opt/google/chrome/chrome",
};

// Below Program Files, Program Files (x86) or the user's local data folder.
constexpr const wchar_t* kWindowsBrowsers[] = {
    L"\\Google\\Chrome\\Application\\chrome.exe",
    L"\\Microsoft\\Edge\\Application\\msedge.exe",
    L"\\Chromium\\Application\\chrome.exe",
};

}  // namespace

std::vector<BrowserCandidate> BrowserCandidates(const DiscoveryEnvironment& environment) {
  if (!environment.browser_override.empty()) {
    const bool host = environment.under_wine && environment.browser_override.starts_with(L"/");
    return {{environment.browser_override, host}};
  }
  std::vector<BrowserCandidate> candidates;
  if (environment.under_wine) {
    for (const wchar_t* path : kHostBrowsers) candidates.push_back({path, true});
    return candidates;
  }
  for (const auto& path : environment.registered_paths) {
    if (!path.empty()) candidates.push_back({path, false});
  }
  for (const wchar_t* tail : kWindowsBrowsers) {
    for (const auto* root : {&environment.program_files, &environment.program_files_x86,
                             &environment.local_app_data}) {
      if (!root->empty()) candidates.push_back({*root + tail, false});
    }
  }
  return candidates;
}

std::vector<std::wstring> SearchedPlaces(const DiscoveryEnvironment& environment) {
  std::vector<std::wstring> places;
  if (environment.browser_override.empty() && !environment.under_wine) {
    places.push_back(L"the App Paths of chrome.exe and msedge.exe in the registry");
  }
  for (const auto& candidate : BrowserCandidates(environment)) places.push_back(candidate.path);
  return places;
}

std::optional<BrowserCandidate> FindBrowser(
    const DiscoveryEnvironment& environment,
    const std::function<bool(const BrowserCandidate&)>& exists) {
  for (const auto& candidate : BrowserCandidates(environment)) {
    if (exists(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace engine
