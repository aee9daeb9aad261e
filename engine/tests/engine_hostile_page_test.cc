// Pages that try to reach past the page: scripts in popups, titles from
// frames that are not the top document, titles far too long, a renderer
// that dies.
#include <cstdio>
#include <optional>
#include <vector>
#include <string>

#include "include/cef_browser.h"
#include "core/engine.h"
#include "support/engine_test.h"
#include "support/host_processes.h"
#include "view/browser_window.h"

namespace {

TEST_F(EngineTest, AJavascriptPopupRunsNothingAndTheOpenerTakesInputAtOnce) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/js-popup"), {0, 0, 400, 300}));
  ASSERT_TRUE(WaitForPaint(10, 10));
  Click(10, 10);
  ASSERT_TRUE(PumpUntil([&] { return !client_->EventsOfKind("popup").empty(); }));
  // The popup shares the opener's renderer, which drops input until the
  // popup attaches, a moment after the opener has heard of it; had the
  // popup's alert run, the opener would take no click for as long as the
  // popup lived.
  Pump(300);
  Click(10, 110);
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("title", "clicked"); }));
  Pump(1500);
  EXPECT_FALSE(client_->Has("title", "popup ran"));
  EXPECT_FALSE(server_->WasRequested("/called-home"));
}

TEST_F(EngineTest, TitlesComeFromTheTopDocumentAloneAndAreCut) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/framed-title"), {0, 0, 400, 300}));
  ASSERT_TRUE(PumpUntil([&] { return server_->WasRequested("/frame-sets-title"); }));
  Pump(1500);
  for (const auto& title : client_->EventsOfKind("title")) {
    EXPECT_EQ(title.url, "top") << "a title from the frame";
  }

  client_->browser()->GetMainFrame()->LoadURL(server_->Url("/long-title"));
  ASSERT_TRUE(PumpUntil([&] {
    const auto titles = client_->EventsOfKind("title");
    return !titles.empty() && titles.back().url.size() > 100;
  }));
  EXPECT_EQ(client_->EventsOfKind("title").back().url, std::string(4096, 'y'));
}

TEST_F(EngineTest, AConsoleFloodHoldsBackNothingThatComesAfterIt) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/console-flood"), {0, 0, 400, 300}));
  ASSERT_TRUE(PumpUntil([&] { return server_->WasRequested("/flood-done"); }, 30000));
  const ULONGLONG flood_ended = GetTickCount64();
  // The flood's messages are ahead of the title in the pipe: read, not queued.
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("title", "after "); }, 1000));
  const auto titles = client_->EventsOfKind("title");
  std::printf("%s %llu ms after the page's last request\n",
              titles.empty() ? "no title" : titles.back().url.c_str(),
              GetTickCount64() - flood_ended);
}

TEST_F(EngineTest, AHungPageSaysSoAndOffersToWaitOrToReload) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/endless-loop"), {0, 0, 400, 300}));
  ASSERT_TRUE(WaitForPaint(300, 150));
  HWND child = BrowserWindow();
  const auto hung_notice = [&]() -> std::optional<engine::ViewStats> {
    std::optional<engine::ViewStats> stats = engine::TakeViewStats(child);
    const bool shown = stats && stats->notice.starts_with(L"This page is not responding.") &&
                       stats->notice_button_rects.size() == 2;
    return shown ? stats : std::nullopt;
  };
  const auto press = [&](const RECT& button) {
    Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  };
  Click(100, 150);
  std::optional<engine::ViewStats> shown;
  ASSERT_TRUE(PumpUntil([&] { return (shown = hung_notice()).has_value(); }));
  EXPECT_EQ(shown->notice_buttons, (std::vector<std::wstring>{L"Wait", L"Reload"}));

  // Wait: the frozen page again, and the notice back while it stays hung.
  press(shown->notice_button_rects[0]);
  EXPECT_TRUE(PumpUntil([&] { return !engine::TakeViewStats(child)->notice_shown; }, 1000));
  ASSERT_TRUE(PumpUntil([&] { return (shown = hung_notice()).has_value(); }));

  // Reload: the script is ended and the page comes back, answering clicks.
  press(shown->notice_button_rects[1]);
  ASSERT_TRUE(PumpUntil([&] { return !engine::TakeViewStats(child)->notice_shown; }));
  ASSERT_TRUE(WaitForPaint(300, 150));
  // The last frame may still be the old document's, whose click the navigation drops: the player
  // clicks again.
  bool alive = false;
  for (int click = 0; click < 10 && !alive; ++click) {
    Click(300, 150);
    alive = PumpUntil([&] { return client_->Has("title", "alive"); }, 1000);
  }
  EXPECT_TRUE(alive);
}

TEST_F(EngineTest, AKilledRendererSaysThePageStoppedAndReloadBringsItBack) {
  const std::string marker = BrowserMarker();
  if (!HostProcessesMentioning(marker)) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartOnPlainPage());
  const auto renderers =
      HostDescendantsMentioning(*HostProcessesMentioning(marker), "--type=renderer");
  ASSERT_FALSE(renderers.empty());
  ASSERT_TRUE(SignalHostProcesses(renderers, L"-KILL"));
  ExpectPageStoppedAndReloadBringsItBack();
}

// As when a key of the browser's own closed it: the target goes without the engine asking.
TEST_F(EngineTest, APageTargetGoneUnaskedSaysThePageStoppedAndReloadBringsItBack) {
  ASSERT_TRUE(StartOnPlainPage());
  CefRefPtr<engine::BrowserImpl> browser =
      static_cast<engine::BrowserImpl*>(client_->browser().get());
  engine::Engine::Get().Post([browser] {
    engine::Engine::Get().root()->Send("Target.closeTarget", {{"targetId", browser->target_id()}});
  });
  ExpectPageStoppedAndReloadBringsItBack();
}

}  // namespace
