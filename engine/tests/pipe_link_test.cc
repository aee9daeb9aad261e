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
#include "launch/link_secret.h"
#include "launch/loopback_link.h"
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
  bool Reported(const std::string& line) {
    return ReadAll(report_).find(line + "\n") != std::string::npos;
  }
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
  ASSERT_TRUE(WaitFor([&] { return Reported("client ready") && ReportedPid() != 0; }));
  velmora::UniqueHandle browser(OpenProcess(SYNCHRONIZE, FALSE, ReportedPid()));
  ASSERT_TRUE(browser);
  EXPECT_EQ(WaitForSingleObject(browser.get(), 0), WAIT_TIMEOUT);

  TerminateProcess(client.get(), 9);
  EXPECT_EQ(WaitForSingleObject(browser.get(), 10000), WAIT_OBJECT_0)
      << "the job ends the browser with the client";
}

SOCKET ConnectTo(unsigned short port) {
  SOCKET peer = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    closesocket(peer);
    return INVALID_SOCKET;
  }
  return peer;
}

bool WasDropped(SOCKET peer) {
  DWORD timeout_ms = 5000;
  setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout_ms),
             sizeof(timeout_ms));
  char byte = 0;
  return recv(peer, &byte, 1, 0) == 0;
}

TEST(LauncherLinkTest, OnlyThePeerWithTheSecretGetsInAndTheDoorClosesBehindIt) {
  auto listener = LoopbackListener::Open();
  ASSERT_TRUE(listener);
  const unsigned short port = listener->port();
  const std::string greeting = LauncherGreeting(*NewLinkSecret());
  std::string forged = greeting;
  forged[forged.size() - 2] ^= 1;
  // Impostors come first: one with a forged secret, one that says nothing.
  SOCKET forger = ConnectTo(port);
  SOCKET silent = ConnectTo(port);
  SOCKET launcher = ConnectTo(port);
  ASSERT_NE(forger, INVALID_SOCKET);
  ASSERT_NE(launcher, INVALID_SOCKET);
  send(forger, forged.data(), static_cast<int>(forged.size()), 0);
  const std::string launcher_says = greeting + "uid 1000\n";
  send(launcher, launcher_says.data(), static_cast<int>(launcher_says.size()), 0);

  std::unique_ptr<LoopbackLink> link = listener->AcceptGreeted(greeting, 10000);
  ASSERT_TRUE(link);
  velmora::Result<std::string> line = link->ReceiveLine(1000);
  ASSERT_TRUE(line) << line.error();
  EXPECT_EQ(*line, "uid 1000");
  EXPECT_TRUE(WasDropped(forger));
  EXPECT_TRUE(WasDropped(silent));
  listener.reset();
  EXPECT_EQ(ConnectTo(port), INVALID_SOCKET);
  for (SOCKET peer : {forger, silent, launcher}) closesocket(peer);
}

}  // namespace
}  // namespace engine
