// The engine's link to the real browser: reachable by nobody else, and
// robust against a browser that stops, dies or sends too much.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "core/browser_impl.h"
#include "core/engine.h"
#include "launch/host_path.h"
#include "support/engine_test.h"
#include "support/host_processes.h"
#include "view/browser_window.h"
#include "window_test_support.h"

namespace {

// What support/host_listeners.py finds for this test's browser.
std::string HostListeners() {
  // The answer comes back through a file: the script runs on the host, is given that file's host
  // path, and its text is returned whole. An empty result means the path could not be translated
  // or no file came.
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring out =
      std::wstring(temp) + L"velmora-listeners-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  // A file left under the same name would end the wait below at once and be read as this run's
  // answer.
  DeleteFileW(out.c_str());
  const auto host_out = engine::ToHostPath(out);
  if (!host_out) return {};
  const std::string marker = BrowserMarker();
  RunHostProgram(L"\"" + TestsFolder() + L"host_listeners.py\" \"" + *host_out + L"\" " +
                 std::wstring(marker.begin(), marker.end()));
  // Waits at most 50 times 100 ms, about five seconds. If the file never appears, the stream below
  // fails to open and the result is an empty string.
  for (int attempt = 0; attempt < 50 && GetFileAttributesW(out.c_str()) == INVALID_FILE_ATTRIBUTES;
       ++attempt)
    Sleep(100);
  std::ifstream file{std::filesystem::path(out)};
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(EngineTest, WhileThePageShowsNoPortOfTheBrowserOrTheLauncherIsOpenAndNoLinkIsNamed) {
  if (!HostProcessesMentioning(BrowserMarker())) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartOnPlainPage());

  const std::string found = HostListeners();
  // This has to come before the checks for absent words, since an empty report contains none of
  // them and would pass them all.
  ASSERT_NE(found.find("browsers "), std::string::npos) << "the helper ran";
  // Both counts must be above zero, or finding no open port would only mean that no process was
  // looked at.
  EXPECT_EQ(found.find("browsers 0\n"), std::string::npos);
  EXPECT_EQ(found.find("launchers 0\n"), std::string::npos);
  EXPECT_EQ(found.find("tcp "), std::string::npos) << found;
  EXPECT_EQ(found.find("link-left"), std::string::npos) << found;
  // The browser's single-instance socket is a file in a folder of the
  // player's own, which no other user can enter.
  std::istringstream lines(found);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("unix ")) {
      // The spaces on both sides make the mode match as a whole field, so 1700 does not count as
      // 700.
      EXPECT_NE(line.find(" 700 "), std::string::npos) << line;
    }
  }
  // Chromium writes this file into its user data folder when it opens a debugging port, so its
  // absence backs up the port check above.
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(user_data_dir_) / "DevToolsActivePort"));
}

// What Wine's server reports of the host user the tests run as.
bool HostUserIsRoot() {
  std::ifstream status{std::filesystem::path(L"Z:\\proc\\self\\status")};
  for (std::string line; std::getline(status, line);) {
    // The line holds several ids after the label, the real one first. Extraction skips the tab and
    // stops at the next blank, so "Uid:", tab, "1000", tab, "1000" yields "1000" and the answer is
    // false.
    if (line.starts_with("Uid:")) return std::istringstream(line.substr(4)) >> line && line == "0";
  }
  return false;
}

// Reads pairs of a word and a number until one does not parse. A file that does not exist yet
// gives an empty map, which lets the caller poll with it.
std::map<std::string, int> IntruderReport(const std::filesystem::path& file) {
  std::map<std::string, int> report;
  std::ifstream in(file);
  std::string what;
  for (int count = 0; in >> what >> count;) report[what] = count;
  return report;
}

// Another user of the machine (nobody, which only a test run as root can
// act as) watches the client's temporary folder while the client starts,
// and tries to enter the launcher's link, to open its ends, and to lay a
// folder of that kind there first.
TEST_F(EngineTest, AnotherUserCanNeitherEnterNorForestallTheLaunchersLinkAndTheClientStarts) {
  if (!HostUserIsRoot()) GTEST_SKIP() << "acting as another user needs root";
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // A host path, because the shell and the scripts use it; the test itself reads the same folder
  // through Wine's Z: drive.
  const std::wstring reports = L"/tmp/velmora-intruders-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring intruder = *engine::ToHostPath(TestsFolder() + L"link_intruder.py");
  constexpr int kIntruders = 4;
  // Mode 1777 lets the intruders, who run under another user id, create their reports in a folder
  // that the test's user owns.
  std::wstring script = L"mkdir -p " + reports + L" && chmod 1777 " + reports + L" && for i in";
  for (int i = 1; i <= kIntruders; ++i) script += L" " + std::to_wstring(i);
  // The & puts each intruder in the background, so all four run side by side, each writing to a
  // report named by its number, 1 to 4.
  script += L"; do setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 " +
            intruder + L" " + *engine::ToHostPath(temp) + L" " + reports + L"/$i 8 & done";
  ASSERT_TRUE(RunHostProgram(L"Z:\\bin\\sh -c \"" + script + L"\""));

  // The client starts only after the intruders were launched, since they are meant to be watching
  // while the link is made.
  ASSERT_TRUE(StartOnPlainPage());
  const std::filesystem::path folder = L"Z:" + reports;
  ASSERT_TRUE(PumpUntil(
      [&] {
        // A report with fewer than three entries is not finished. Waiting for all of them keeps
        // the at() calls below from throwing on a missing word.
        for (int i = 1; i <= kIntruders; ++i) {
          if (IntruderReport(folder / std::to_string(i)).size() < 3) return false;
        }
        return true;
      },
      20000))
      << "the intruders report";
  for (int i = 1; i <= kIntruders; ++i) {
    const auto report = IntruderReport(folder / std::to_string(i));
    std::cout << "intruder " << i << " saw " << report.at("seen") << " link folders\n";
    EXPECT_EQ(report.at("entered"), 0) << "intruder " << i;
    EXPECT_EQ(report.at("made"), 0) << "intruder " << i;
  }
  std::filesystem::remove_all(folder);
}

TEST_F(EngineTest, AStoppedBrowserIsOfferedARestartAndQuittingStaysQuick) {
  const std::string marker = BrowserMarker();
  if (!HostProcessesMentioning(marker)) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartOnPlainPage());
  HWND child = BrowserWindow();

  // SIGSTOP freezes the processes but leaves them alive with their descriptors open, so unlike
  // after a kill, no closed link shows that the browser is gone.
  ASSERT_TRUE(SignalHostProcesses(*HostProcessesMentioning(marker), L"-STOP"));
  EXPECT_TRUE(PumpUntil([&] { return engine::TakeViewStats(child)->offers_restart; }, 15000));

  const auto start = std::chrono::steady_clock::now();
  StopEngine();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // A frozen process cannot answer a request to close, so the quit must not depend on its reply.
  EXPECT_LT(elapsed, std::chrono::seconds(3)) << "a stopped browser holds the quit up";
  // The processes may still be going away when StopEngine returns, so their end is polled for
  // separately and stays out of the measured time.
  EXPECT_TRUE(PumpUntil([&] { return CountOf(HostProcessesMentioning(marker)) == 0; }, 5000))
      << "no browser process is left";
}

TEST_F(EngineTest, ACommandWaitingForTheBrowserFailsWhenTheBrowserIsKilled) {
  const std::string marker = BrowserMarker();
  if (!HostProcessesMentioning(marker)) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartOnPlainPage());
  auto* browser = static_cast<engine::BrowserImpl*>(client_->browser().get());
  // Atomic because the reply handler sets it while the test thread polls it. The handler writes
  // error first, so once answered reads true the plain string can be read too.
  std::atomic<bool> answered{false};
  std::string error;
  engine::Engine::Get().Post([&, browser] {
    browser->session()->Send("Runtime.evaluate",
                             {{"expression", "new Promise(() => {})"}, {"awaitPromise", true}},
                             [&](const engine::devtools::Message& reply) {
                               error = reply.error;
                               answered = true;
                             });
  });
  Pump(300);
  // Shows that the command was really pending. Without this, one refused at once would also leave
  // an error and pass the test.
  EXPECT_FALSE(answered);

  ASSERT_TRUE(SignalHostProcesses(*HostProcessesMentioning(marker), L"-KILL"));
  ASSERT_TRUE(PumpUntil([&] { return answered.load(); }));
  EXPECT_FALSE(error.empty());
}

TEST_F(EngineTest, AMessageLargerThanTheEngineTakesIsDroppedAndThePageGoesOn) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/huge-console"), {0, 0, 400, 300}));
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("title", "after"); }, 30000));
  // Loading another page and clicking in it shows that commands, events and input still get
  // through after the oversized message.
  client_->browser()->GetMainFrame()->LoadURL(server_->Url("/input"));
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "input"); }));
  Pump(300);
  Click(10, 10);
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("title", "clicked"); }));
}

}  // namespace
