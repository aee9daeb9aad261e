// The engine's start and end: shutdown with browsers open, and a machine
// without a browser.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "support/engine_test.h"

namespace {

// Host processes whose command line names `needle`, read from the host's
// /proc through Wine's Z: drive.
int HostProcessesMentioning(const std::string& needle) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &entry);
  if (find == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  do {
    if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9') continue;
    std::ifstream file(
        std::filesystem::path(std::wstring(L"Z:\\proc\\") + entry.cFileName + L"\\cmdline"),
        std::ios::binary);
    const std::string command_line((std::istreambuf_iterator<char>(file)), {});
    if (command_line.find(needle) != std::string::npos) ++count;
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return count;
}

TEST_F(EngineTest, ShutdownWithBrowsersOpenReturnsAndLeavesNoBrowserProcess) {
  const std::string marker = "velmora-engine-test-" + std::to_string(GetCurrentProcessId());
  if (HostProcessesMentioning(marker) < 0) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain"), {0, 0, 300, 200}));
  ASSERT_TRUE(CreateBrowser(server_->Url("/second"), {300, 0, 600, 200}));
  ASSERT_TRUE(PumpUntil([&] { return client_->EventsOfKind("created").size() == 2; }));
  EXPECT_GT(HostProcessesMentioning(marker), 0);

  const auto start = std::chrono::steady_clock::now();
  StopEngine();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  std::printf("CefShutdown with two browsers open took %lld ms\n",
              static_cast<long long>(elapsed.count()));
  EXPECT_EQ(HostProcessesMentioning(marker), 0);
  EXPECT_EQ(client_->EventsOfKind("closed").size(), 2u);
}

TEST_F(EngineTest, WithoutABrowserTheWindowSaysWhatIsMissingAndNothingIsCreated) {
  SetEnvironmentVariableW(L"VELMORA_BROWSER", L"C:\\nowhere\\chrome.exe");
  EXPECT_FALSE(StartEngine());
  EXPECT_FALSE(CreateBrowser(server_->Url("/plain"), {0, 0, 400, 300}));
  HWND child = BrowserWindow();
  ASSERT_NE(child, nullptr);
  Pump(500);
  // The notice is dark text on white: some pixels of its first lines are dark.
  int dark = 0;
  for (int y = 10; y < 80; ++y) {
    for (int x = 10; x < 390; x += 2) dark += GetGValue(PixelAt(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 20);
  EXPECT_TRUE(client_->Events().empty());
  EXPECT_FALSE(server_->WasRequested("/plain"));
}

}  // namespace
