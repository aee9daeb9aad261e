// Pages that try to reach past the page: scripts in popups, titles from
// frames that are not the top document, titles far too long, a renderer
// that dies.
#include <string>

#include "include/cef_browser.h"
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

TEST_F(EngineTest, AKilledRendererSaysThePageStoppedAndReloadBringsItBack) {
  const std::string marker = BrowserMarker();
  if (!HostProcessesMentioning(marker)) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartOnPlainPage());
  HWND child = BrowserWindow();
  const auto renderers =
      HostDescendantsMentioning(*HostProcessesMentioning(marker), "--type=renderer");
  ASSERT_FALSE(renderers.empty());
  ASSERT_TRUE(SignalHostProcesses(renderers, L"-KILL"));
  ASSERT_TRUE(PumpUntil([&] { return engine::TakeViewStats(child)->offers_restart; }));
  // The notice's white, not the page's green.
  EXPECT_GT(GetRValue(PixelAt(5, 5)), 0xc0) << "the page's last frame is gone";

  Click(200, 150);
  EXPECT_TRUE(PumpUntil([&] { return !engine::TakeViewStats(child)->notice_shown; }));
  EXPECT_TRUE(WaitForPaint(5, 5));
  EXPECT_TRUE(PumpUntil([&] { return GetRValue(PixelAt(5, 5)) < 0x40; }));
  // The same browser, never closed: the renderer's loss is the page's alone.
  EXPECT_TRUE(client_->EventsOfKind("closed").empty());
}

}  // namespace
