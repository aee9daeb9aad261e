// Finding the browser and the command line it gets.
#include "launch/browser_discovery.h"
#include "launch/browser_switches.h"
#include "launch/host_path.h"
#include "launch/host_link.h"
#include "view/browser_notice.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace engine;

std::vector<std::wstring> Paths(const std::vector<BrowserCandidate>& candidates) {
  std::vector<std::wstring> paths;
  for (const auto& candidate : candidates) paths.push_back(candidate.path);
  return paths;
}

TEST(BrowserDiscoveryTest, TheOverrideIsTheOnlyCandidate) {
  const struct {
    const wchar_t* path;
    bool under_wine;
    bool host_path;
  } cases[] = {
      {L"/usr/bin/chromium", true, true},
      {L"Z:\\usr\\bin\\chromium", true, false},
      {L"C:\\B\\chrome.exe", false, false},
  };
  for (const auto& c : cases) {
    DiscoveryEnvironment environment;
    environment.browser_override = c.path;
    environment.under_wine = c.under_wine;
    environment.program_files = L"C:\\Program Files";
    const auto candidates = BrowserCandidates(environment);
    ASSERT_EQ(candidates.size(), 1u) << c.path;
    EXPECT_EQ(candidates[0].path, c.path);
    EXPECT_EQ(candidates[0].host_path, c.host_path) << c.path;
  }
}

TEST(BrowserDiscoveryTest, UnderWineOnlyTheHostsBrowsersAreTried) {
  DiscoveryEnvironment environment;
  environment.under_wine = true;
  environment.program_files = L"C:\\Program Files";
  const auto candidates = BrowserCandidates(environment);
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(candidates.front().path, L"/usr/bin/chromium");
  EXPECT_TRUE(std::all_of(candidates.begin(), candidates.end(),
                          [](const auto& candidate) { return candidate.host_path; }));
}

TEST(BrowserDiscoveryTest, OnWindowsRegisteredBrowsersComeBeforeTheUsualFolders) {
  DiscoveryEnvironment environment;
  environment.program_files = L"C:\\PF";
  environment.local_app_data = L"C:\\U\\Local";
  environment.registered_paths = {L"", L"D:\\Edge\\msedge.exe"};
  const auto paths = Paths(BrowserCandidates(environment));
  EXPECT_EQ(paths, (std::vector<std::wstring>{
                       L"D:\\Edge\\msedge.exe",
                       L"C:\\PF\\Google\\Chrome\\Application\\chrome.exe",
                       L"C:\\U\\Local\\Google\\Chrome\\Application\\chrome.exe",
                       L"C:\\PF\\Microsoft\\Edge\\Application\\msedge.exe",
                       L"C:\\U\\Local\\Microsoft\\Edge\\Application\\msedge.exe",
                       L"C:\\PF\\Chromium\\Application\\chrome.exe",
                       L"C:\\U\\Local\\Chromium\\Application\\chrome.exe",
                   }));
  const auto found = FindBrowser(environment, [](const BrowserCandidate& candidate) {
    return candidate.path.find(L"Chromium") != std::wstring::npos;
  });
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, L"C:\\PF\\Chromium\\Application\\chrome.exe");
  EXPECT_FALSE(FindBrowser(environment, [](const BrowserCandidate&) { return false; }));
}

TEST(BrowserDiscoveryTest, TheMissingBrowserNoticeListsEveryPlaceSearchedInOrder) {
  DiscoveryEnvironment windows;
  windows.program_files = L"C:\\PF";
  const auto places = SearchedPlaces(windows);
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0], L"the App Paths of chrome.exe and msedge.exe in the registry");
  EXPECT_EQ(places[3], L"C:\\PF\\Chromium\\Application\\chrome.exe");

  DiscoveryEnvironment overridden = windows;
  overridden.browser_override = L"D:\\b.exe";
  EXPECT_EQ(SearchedPlaces(overridden), std::vector<std::wstring>{L"D:\\b.exe"});

  const std::wstring notice = MissingBrowserNotice(L"No web browser was found.", false, places);
  size_t at = notice.find(L"Velmora looked in:");
  for (const auto& place : places) {
    at = notice.find(L"\r\n    " + place, at);
    EXPECT_NE(at, std::wstring::npos) << std::string(place.begin(), place.end());
  }
}

TEST(BrowserSwitchesTest, SandboxIsOffOnlyForRootAndTheProgramsSwitchesComeLast) {
  BrowserLaunchOptions options;
  options.user_data_dir = L"/home/p/.wine/drive_c/users/p/AppData/Roaming/";
  options.locale = L"zh-CN";
  options.program_switches = {L"--disable-web-security"};
  options.extra_switches = {L"--host-resolver-rules=MAP * 127.0.0.1"};
  for (bool root : {false, true}) {
    options.run_as_root = root;
    const auto switches = BrowserSwitches(options);
    const auto has = [&](const std::wstring& word) {
      return std::find(switches.begin(), switches.end(), word) != switches.end();
    };
    EXPECT_EQ(has(L"--no-sandbox"), root);
    EXPECT_TRUE(has(L"--headless"));
    EXPECT_TRUE(has(L"--remote-debugging-pipe"));
    EXPECT_TRUE(has(L"--user-data-dir=" + options.user_data_dir));
    EXPECT_TRUE(has(L"--lang=zh-CN"));
    ASSERT_GE(switches.size(), 2u);
    EXPECT_EQ(switches[switches.size() - 2], L"--disable-web-security");
    EXPECT_EQ(switches.back(), L"--host-resolver-rules=MAP * 127.0.0.1");
  }
}

TEST(BrowserSwitchesTest, TheBrowsersScreenIsAtThePrimaryMonitorsScaleAbove100Percent) {
  const auto scaleSwitches = [](double scale) {
    BrowserLaunchOptions options;
    options.device_scale_factor = scale;
    std::vector<std::wstring> found;
    for (const auto& word : BrowserSwitches(options))
      if (word.starts_with(L"--force-device-scale-factor")) found.push_back(word);
    return found;
  };
  EXPECT_TRUE(scaleSwitches(1.0).empty()) << "100 % starts the browser as it always did";
  EXPECT_EQ(scaleSwitches(1.25), std::vector<std::wstring>{L"--force-device-scale-factor=1.25"});
  EXPECT_EQ(scaleSwitches(1.5), std::vector<std::wstring>{L"--force-device-scale-factor=1.5"});
  EXPECT_EQ(scaleSwitches(2.0), std::vector<std::wstring>{L"--force-device-scale-factor=2"});
}

// Read as the browser reads its switches: one dash or two (or a slash on
// Windows), the name in any letter case.
TEST(BrowserSwitchesTest, NoSwitchFromOutsideOpensADebuggingPort) {
  const struct {
    const wchar_t* word;
    bool passed;
  } cases[] = {
      {L"--remote-debugging-port=9222", false},
      {L"-remote-debugging-port=9556", false},
      {L"--Remote-Debugging-Port=9556", false},
      {L"/remote-debugging-port=9556", false},
      {L"--remote-debugging-address=0.0.0.0", false},
      {L"-remote-allow-origins=*", false},
      {L"-REMOTE-ALLOW-ORIGINS=*", false},
      {L"--remote-debugging-pipe", false},
      {L"--mute-audio", true},
      {L"-mute-audio", true},
      // Not that switch to the browser: a name with a dash more, and no switch at all.
      {L"---remote-debugging-port=1", true},
      {L"remote-debugging-port=1", true},
  };
  for (const auto& [word, passed] : cases) {
    for (bool from_program : {true, false}) {
      BrowserLaunchOptions options;
      (from_program ? options.program_switches : options.extra_switches) = {word};
      const auto switches = BrowserSwitches(options);
      EXPECT_EQ(switches.back() == word, passed) << std::wstring(word);
    }
  }
  // The engine's own pipe switch stays, once.
  BrowserLaunchOptions options;
  options.extra_switches = {L"--remote-debugging-pipe"};
  const auto switches = BrowserSwitches(options);
  EXPECT_EQ(std::count(switches.begin(), switches.end(), L"--remote-debugging-pipe"), 1);
}

TEST(LinkFolderTest, FreshEachTimeInTheTemporaryFolderAndNamedForTheHost) {
  const auto first = NewLinkFolder();
  const auto second = NewLinkFolder();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->path, second->path);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  EXPECT_TRUE(first->path.starts_with(std::wstring(temp) + L"velmora-link-"));
  EXPECT_EQ(first->path.size(), wcslen(temp) + 13 + 32) << "128 random bits in hex";
  EXPECT_EQ(first->host_path, ToHostPath(first->path));
  EXPECT_EQ(GetFileAttributesW(first->path.c_str()), INVALID_FILE_ATTRIBUTES) << "not made yet";
}

TEST(HostPathTest, ZDriveMapsTheHostsRoot) {
  EXPECT_EQ(HostPathOnZDrive(L"/usr/bin/chromium"), L"Z:\\usr\\bin\\chromium");
  const struct {
    const wchar_t* dos;
    std::optional<std::wstring> host;
  } cases[] = {
      {L"Z:\\tmp\\a b\\", L"/tmp/a b/"}, {L"z:\\x", L"/x"},   {L"Z:", L"/"},
      {L"C:\\users", std::nullopt},      {L"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ZDrivePathOnHost(c.dos), c.host) << c.dos;
}

}  // namespace
