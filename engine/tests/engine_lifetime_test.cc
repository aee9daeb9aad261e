// The engine's start and end: shutdown with browsers open, a machine without
// a browser, and a browser that dies under the client and is started again.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "support/engine_test.h"
#include "support/host_processes.h"
#include "view/browser_window.h"

namespace {

TEST_F(EngineTest, ShutdownWithBrowsersOpenReturnsAndLeavesNoBrowserProcess) {
  const std::string marker = BrowserMarker();
  if (!HostProcessesMentioning(marker)) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain"), {0, 0, 300, 200}));
  ASSERT_TRUE(CreateBrowser(server_->Url("/second"), {300, 0, 600, 200}));
  ASSERT_TRUE(PumpUntil([&] { return client_->EventsOfKind("created").size() == 2; }));
  EXPECT_GT(CountOf(HostProcessesMentioning(marker)), 0u);

  const auto start = std::chrono::steady_clock::now();
  StopEngine();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  std::printf("CefShutdown with two browsers open took %lld ms\n",
              static_cast<long long>(elapsed.count()));
  EXPECT_EQ(CountOf(HostProcessesMentioning(marker)), 0u);
  EXPECT_EQ(client_->EventsOfKind("closed").size(), 2u);
}

// Each page of the browser's own (a start-up tab, the address bar's popup pages) would hold a
// renderer that nobody sees. Without a window of its own the browser still stays up when the
// last of our pages closes.
TEST_F(EngineTest, TheBrowserRunsNoPageOfItsOwnAndOutlivesItsLastPage) {
  const std::string marker = BrowserMarker();
  if (!HostProcessesMentioning(marker)) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartOnPlainPage());
  const std::vector<std::wstring> browser = *HostProcessesMentioning(marker);
  EXPECT_TRUE(HostDescendantsMentioning(browser, "--top-chrome-webui").empty());
  // The page's renderer, and at most the spare one the browser keeps for the next site.
  EXPECT_LE(HostDescendantsMentioning(browser, "--type=renderer").size(), 2u);

  CefRefPtr<CefBrowser> only = client_->browser();
  ASSERT_TRUE(only);
  only->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(PumpUntil([&] { return client_->EventsOfKind("closed").size() == 1; }));
  ASSERT_TRUE(CreateBrowser(server_->Url("/second"), {0, 0, 300, 200}));
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("title", "second"); }));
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
  EXPECT_FALSE(engine::TakeViewStats(child)->offers_restart);
  EXPECT_TRUE(client_->Events().empty());
  EXPECT_FALSE(server_->WasRequested("/plain"));
}

// A browser that is found but does not come up (here a host program that
// ends at once) is offered another try, which starts it again.
TEST_F(EngineTest, ABrowserThatDoesNotComeUpSaysWhatHappenedAndIsTriedAgainOnAClick) {
  if (!HostProcessesMentioning(BrowserMarker())) GTEST_SKIP() << "no host programs here";
  const std::wstring log = user_data_dir_ + L".log";
  DeleteFileW(log.c_str());
  SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", log.c_str());
  SetEnvironmentVariableW(L"VELMORA_BROWSER", L"/bin/false");
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain"), {0, 0, 400, 300}));
  HWND child = BrowserWindow();
  const auto says_it_stopped = [&] {
    const auto stats = engine::TakeViewStats(child);
    return stats &&
           stats->notice.starts_with(L"The web browser stopped right after it was started.") &&
           stats->notice_buttons == std::vector<std::wstring>{L"Try again"};
  };
  ASSERT_TRUE(PumpUntil(says_it_stopped));
  const auto starts = [&] {
    std::ifstream in{std::filesystem::path(log)};
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    size_t count = 0;
    for (size_t at = text.find("browser started on the host"); at != std::string::npos;
         at = text.find("browser started on the host", at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(starts(), 1u);
  Click(200, 150);
  EXPECT_TRUE(PumpUntil([&] { return starts() == 2; }));
  EXPECT_TRUE(PumpUntil(says_it_stopped));
  SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", nullptr);
  SetEnvironmentVariableW(L"VELMORA_BROWSER", nullptr);
  StopEngine();
  DeleteFileW(log.c_str());
}

// The /input page's field, as the JPEG screencast brings its grey.
bool IsFieldGrey(COLORREF pixel) {
  const auto close_to_grey = [](int value) { return value > 0xcc - 12 && value < 0xcc + 12; };
  return close_to_grey(GetRValue(pixel)) && close_to_grey(GetGValue(pixel)) &&
         close_to_grey(GetBValue(pixel));
}

TEST_F(EngineTest, ABrowserKilledUnderTheClientIsOfferedARestartThatBringsThePageBack) {
  const std::string marker = BrowserMarker();
  if (!HostProcessesMentioning(marker)) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain"), {0, 0, 400, 300}));
  ASSERT_TRUE(PumpUntil([&] { return client_->browser() && WaitForPaint(5, 5); }));
  // The page it comes back at is the last one shown, not the first URL.
  client_->browser()->GetMainFrame()->LoadURL(server_->Url("/input"));
  ASSERT_TRUE(PumpUntil([&] { return IsFieldGrey(PixelAt(5, 5)); }));
  HWND child = BrowserWindow();

  const auto browser_processes = HostProcessesMentioning(marker);
  ASSERT_GT(CountOf(browser_processes), 0u);
  ASSERT_TRUE(SignalHostProcesses(*browser_processes, L"-KILL"));
  ASSERT_TRUE(PumpUntil([&] { return engine::TakeViewStats(child)->offers_restart; }));
  int dark = 0;
  for (int y = 10; y < 60; ++y) {
    for (int x = 10; x < 390; x += 2) dark += GetGValue(PixelAt(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 20) << "the notice is drawn in the child window";
  const size_t browses_before = client_->CountFor("browse", "/input", true);

  Click(200, 150);
  ASSERT_TRUE(PumpUntil(
      [&] { return client_->CountFor("browse", "/input", true) > browses_before; }, 30000));
  ASSERT_TRUE(PumpUntil([&] { return IsFieldGrey(PixelAt(5, 5)); }));
  EXPECT_FALSE(engine::TakeViewStats(child)->notice_shown);
  EXPECT_EQ(BrowserWindow(), child);
  Click(10, 10);
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("title", "clicked"); }));
  // The same browser throughout: created once, never closed.
  EXPECT_EQ(client_->EventsOfKind("created").size(), 1u);
  EXPECT_TRUE(client_->EventsOfKind("closed").empty());

  StopEngine();
  EXPECT_EQ(CountOf(HostProcessesMentioning(marker)), 0u) << "the new browser ends with the client";
  EXPECT_EQ(client_->EventsOfKind("closed").size(), 1u);
}

}  // namespace
