// The links to the browser without a real browser: the Windows job launch
// against a stand-in of the browser's pipe end, found through App Paths, and
// the loopback port that only our host launcher may enter.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/scoped_handle.h"
#include "core/devtools_connection.h"
#include "core/callback_thread.h"
#include "launch/browser_discovery.h"
#include "launch/browser_process.h"
#include "launch/host_path.h"
#include "support/host_processes.h"
#include "launch/system_discovery.h"
#include "window_test_support.h"

namespace engine {
namespace {

constexpr wchar_t kAppPathsChrome[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe";

std::string ReadAll(const std::wstring& path) {
  std::ifstream file{std::filesystem::path(path)};
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Tests the condition first and then every 20 ms, so a condition that already holds costs no wait.
// The thread sleeps in between and dispatches no window messages.
bool WaitFor(const std::function<bool()>& done, unsigned timeout_ms = 10000) {
  for (ULONGLONG deadline = GetTickCount64() + timeout_ms; !done(); Sleep(20)) {
    if (GetTickCount64() > deadline) return false;
  }
  return true;
}

// The stand-in registered as the system's chrome.exe, reporting to a file.
class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stand_in_ = TestsFolder() + L"pipe_browser_stand_in.exe";
    // The size of a REG_SZ value is in bytes and counts the terminating null: a path of 40
    // characters gives (40 + 1) * 2 = 82.
    const auto bytes = static_cast<DWORD>((stand_in_.size() + 1) * sizeof(wchar_t));
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kAppPathsChrome, nullptr, REG_SZ,
                              stand_in_.c_str(), bytes),
              ERROR_SUCCESS);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    report_ = std::wstring(temp) + L"velmora-stand-in-" + std::to_wstring(GetCurrentProcessId());
    DeleteFileW(report_.c_str());
    SetEnvironmentVariableW(L"VELMORA_STAND_IN_REPORT", report_.c_str());
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kAppPathsChrome);
    DeleteFileW(report_.c_str());
  }
  // The newline makes the text reach the end of its line, so a longer line that merely starts with
  // it does not count.
  bool Reported(const std::string& line) {
    return ReadAll(report_).find(line + "\n") != std::string::npos;
  }
  // Gives 0 until a pid line is there, which callers use as "not yet". The 4 skips "pid ", and
  // stoul stops at the line's end: "pid 1234" gives 1234.
  DWORD ReportedPid() {
    const std::string text = ReadAll(report_);
    const size_t at = text.find("pid ");
    return at == std::string::npos ? 0 : std::stoul(text.substr(at + 4));
  }

  std::wstring stand_in_;
  std::wstring report_;
};

TEST_F(StandInTest, TheRegisteredBrowserSpeaksOverItsTwoPipesAndInheritsNothingElse) {
  DiscoveryEnvironment environment = CurrentDiscoveryEnvironment();
  // Both settings steer the search to the App Paths entry from SetUp, even when the test itself
  // runs under Wine or an override is set in its environment.
  environment.under_wine = false;
  environment.browser_override.clear();
  const auto browser = FindBrowser(environment, CandidateExists);
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->path, stand_in_);
  // A handle the stand-in must not get, though it could be inherited.
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  velmora::UniqueHandle stray(CreateEventW(&inheritable, TRUE, FALSE, nullptr));
  SetEnvironmentVariableW(L"VELMORA_STAND_IN_STRAY",
                          std::to_wstring(reinterpret_cast<uintptr_t>(stray.get())).c_str());

  auto launched = StartInJob(*browser, [](bool) { return std::vector<std::wstring>{}; });
  ASSERT_TRUE(launched) << std::string(launched.error().begin(), launched.error().end());
  CallbackThread callback_thread;
  ASSERT_TRUE(callback_thread.Start());
  auto connection = DevToolsConnection::Open(callback_thread, std::move(launched->pipe), [] {});
  ASSERT_TRUE(connection);
  // This thread blocks in the wait below, so the reply has to come in on another thread. The
  // callback stores the target before it sets the event, which makes reading it after the wait
  // sound.
  velmora::UniqueHandle answered(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::string target;
  connection->root()->Send("Target.createTarget", {}, [&](const devtools::Message& reply) {
    target = reply.result.value("targetId", "");
    SetEvent(answered.get());
  });
  ASSERT_EQ(WaitForSingleObject(answered.get(), 10000), WAIT_OBJECT_0);
  EXPECT_EQ(target, "T1");
  EXPECT_TRUE(Reported("stray handle usable: no"));

  // Our ends closed, the stand-in's input ends and it leaves by itself. The connection is
  // closed as the engine's shutdown does: once its callback thread has stopped.
  ASSERT_TRUE(callback_thread.Stop(2000));
  EXPECT_TRUE(connection->Close(2000));
  connection.reset();
  launched->process->Stop(5000);
  EXPECT_TRUE(WaitFor([&] { return Reported("input ended"); }));
}

TEST_F(StandInTest, TheBrowserEndsWithAClientThatIsKilled) {
  std::wstring line = L"\"" + stand_in_ + L"\" --as-client";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  ASSERT_TRUE(CreateProcessW(stand_in_.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &info));
  velmora::UniqueHandle client(info.hProcess);
  const velmora::UniqueHandle client_thread(info.hThread);
  // The client and its browser write their lines independently, in either order, so both are
  // awaited.
  ASSERT_TRUE(WaitFor([&] { return Reported("client ready") && ReportedPid() != 0; }));
  // Opened while the browser still runs: from here on the handle stands for that very process,
  // even if its id is used again. SYNCHRONIZE is all that waiting needs.
  velmora::UniqueHandle browser(OpenProcess(SYNCHRONIZE, FALSE, ReportedPid()));
  ASSERT_TRUE(browser);
  // A wait of 0 ms that times out shows the browser alive before the kill, so its end below can't
  // be an earlier exit.
  EXPECT_EQ(WaitForSingleObject(browser.get(), 0), WAIT_TIMEOUT);

  // A terminated process runs no destructors or exit handlers, so the client can't stop its
  // browser itself.
  TerminateProcess(client.get(), 9);
  EXPECT_EQ(WaitForSingleObject(browser.get(), 10000), WAIT_OBJECT_0)
      << "the job ends the browser with the client";
}

// GetTempPathW looks at TMP on each call, so the result follows the folder HostLauncherTest sets.
// It ends with a backslash, and callers append names directly.
std::wstring TemporaryFolder() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return temp;
}

// The launcher's link folders still in the temporary folder.
std::vector<std::wstring> LinkFoldersLeft() {
  std::vector<std::wstring> left;
  WIN32_FIND_DATAW entry;
  const velmora::UniqueFileSearch find(
      FindFirstFileW((TemporaryFolder() + L"velmora-link-*").c_str(), &entry));
  // No match at all is the good case here and gives an empty list. Otherwise the first entry is
  // already filled in, hence the loop that tests at its end.
  if (!find) return left;
  do {
    left.push_back(entry.cFileName);
  } while (FindNextFileW(find.get(), &entry));
  return left;
}

// The host stand-in browser (support/host_browser_stand_in.py) sends back what it reads.
BrowserCandidate HostStandIn() {
  return {*ToHostPath(TestsFolder() + L"host_browser_stand_in.py"), true};
}

std::vector<std::wstring> NoSwitches(bool) { return {}; }

// One read may bring only part of the echo, so pieces are gathered until the length is reached:
// 300001 bytes take at least 1172 reads of 256. A read of 0 means the link has ended, which fails
// the check.
bool EchoesThrough(ByteChannel& pipe, const std::string& message) {
  if (!pipe.Write(message.data(), message.size())) return false;
  std::string echoed;
  char buffer[256];
  while (echoed.size() < message.size()) {
    const size_t read = pipe.Read(buffer, sizeof(buffer));
    if (read == 0) return false;
    echoed.append(buffer, read);
  }
  return echoed == message;
}

// Each test with a temporary folder of its own, where the client names its links.
class HostLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RunningUnderWine()) GTEST_SKIP() << "the host launcher is for Wine";
    shared_temp_ = TemporaryFolder();
    own_temp_ = shared_temp_ + L"velmora-launcher-test-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(own_temp_.c_str(), nullptr));
    // From here TemporaryFolder and LinkFoldersLeft see this folder alone, so links of other
    // processes don't disturb the checks.
    SetEnvironmentVariableW(L"TMP", own_temp_.c_str());
  }
  void TearDown() override {
    // TearDown also runs after the skip in SetUp. The name is still empty then, and TMP was never
    // changed.
    if (own_temp_.empty()) return;
    SetEnvironmentVariableW(L"TMP", shared_temp_.c_str());
    // Removes only an empty folder, which is why the tests delete their log and mark files
    // themselves.
    RemoveDirectoryW(own_temp_.c_str());
  }

  std::wstring shared_temp_;
  std::wstring own_temp_;
};

TEST_F(HostLauncherTest, TheLinkCarriesThePipeBothWaysAndLeavesNothingBehind) {
  const std::wstring log = own_temp_ + L"\\engine.log";
  SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", log.c_str());
  auto launched = StartThroughHostLauncher(HostStandIn(), NoSwitches);
  SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", nullptr);
  ASSERT_TRUE(launched) << std::string(launched.error().begin(), launched.error().end());
  EXPECT_TRUE(LinkFoldersLeft().empty()) << "the link's names are gone once it is open";
  // The client it watches is this test's own host process (Wine shows this
  // process's command line there), not Wine's server.
  const std::string logged = ReadAll(log);
  const size_t at = logged.find("watches host process ");
  ASSERT_NE(at, std::string::npos) << logged;
  // 21 is the length of "watches host process ", so stoul starts at the id and stops behind its
  // last digit.
  const std::wstring watched = std::to_wstring(std::stoul(logged.substr(at + 21)));
  const auto ours =
      HostProcessesMentioning(testing::UnitTest::GetInstance()->current_test_info()->name());
  ASSERT_TRUE(ours);
  EXPECT_NE(std::find(ours->begin(), ours->end(), watched), ours->end()) << logged;
  DeleteFileW(log.c_str());
  EXPECT_TRUE(EchoesThrough(*launched->pipe, std::string(300000, 'x') + '\0'));
  // Our output ended, the launcher ends the browser and closes the link.
  launched->process->Stop(0);
  char byte = 0;
  // A read of 0 is how the channel reports that the far end has closed.
  EXPECT_EQ(launched->pipe->Read(&byte, 1), 0u);
}

TEST_F(HostLauncherTest, ALauncherThatLaysNoLinkIsReplacedByAFreshOneOnAFreshLink) {
  // The mark lies in the test's own folder. It is deleted before the launch, so finding it
  // afterwards proves that the flaky launcher ran in this test.
  const std::wstring mark = TemporaryFolder() + L"flaky-launcher-ran";
  DeleteFileW(mark.c_str());
  SetEnvironmentVariableW(L"VELMORA_FLAKY_LAUNCHER_MARK", ToHostPath(mark)->c_str());
  auto launched =
      StartThroughHostLauncher(HostStandIn(), NoSwitches, TestsFolder() + L"flaky_launcher.py");
  ASSERT_TRUE(launched) << std::string(launched.error().begin(), launched.error().end());
  EXPECT_NE(GetFileAttributesW(mark.c_str()), INVALID_FILE_ATTRIBUTES) << "the first one ran";
  EXPECT_TRUE(EchoesThrough(*launched->pipe, "ping\0"));
  EXPECT_TRUE(LinkFoldersLeft().empty());
  launched->process->Stop(0);
  DeleteFileW(mark.c_str());
}

}  // namespace
}  // namespace engine
