// Frames of other sites in renderers of their own, as the browser's site
// isolation puts them, and the same navigation, error and popup calls for
// them as for any frame.
#include <algorithm>
#include <string>
#include <vector>

#include "support/engine_test.h"
#include "support/host_processes.h"

namespace {

TEST_F(EngineTest, AFrameOfAnotherSiteRunsInARendererOfItsOwnAndItsNavigationsAreAsked) {
  const std::string marker = BrowserMarker();
  if (!HostProcessesMentioning(marker)) GTEST_SKIP() << "no host /proc to look at";
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/cross-site#/other-site/marker"), {0, 0, 400, 300}));
  // The frame's own navigation, paused on its own session, reaches the handler,
  // which hears which frame it is and what it and its parent show: a client's
  // policy may tell the frame's site from the page's.
  ASSERT_TRUE(
      PumpUntil([&] { return client_->CountFor("browse", "/other-site/zivorod", false) > 0; }));
  EXPECT_TRUE(PumpUntil([&] { return server_->WasRequested("/other-site/zivorod"); }));
  const std::string port = server_->Url("").substr(std::string("http://127.0.0.1:").size());
  for (const auto& browse : client_->EventsOfKind("browse")) {
    if (browse.url.find("/other-site/zivorod") == std::string::npos) continue;
    EXPECT_EQ(browse.frame_url, "http://localhost:" + port + "/other-site/marker");
    EXPECT_TRUE(browse.parent_url.starts_with(server_->Url("/cross-site"))) << browse.parent_url;
  }

  const std::vector<std::wstring> browser =
      HostProcessesMentioning(marker).value_or(std::vector<std::wstring>{});
  const std::vector<std::wstring> unisolated =
      HostProcessesMentioning("--disable-site-isolation-trials")
          .value_or(std::vector<std::wstring>{});
  for (const auto& pid : unisolated) {
    EXPECT_EQ(std::count(browser.begin(), browser.end(), pid), 0) << "isolation switched off";
  }
  EXPECT_GE(HostDescendantsMentioning(browser, "--type=renderer").size(), 2u);
}

TEST_F(EngineTest, AFailedLoadInAFrameOfAnotherSiteIsReportedAndShownInThatFrame) {
  client_->show_error_page = true;
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/cross-site#/other-site/fails"), {0, 0, 400, 300}));
  ASSERT_TRUE(PumpUntil([&] { return client_->CountFor("error", "localhost:1", false) > 0; }));
  for (const auto& error : client_->EventsOfKind("error")) EXPECT_FALSE(error.main_frame);
  // The given page takes the place of the browser's own error page, under the failed address.
  const auto frame_shows = [&](const std::string& url) {
    std::vector<int64> ids;
    client_->browser()->GetFrameIdentifiers(ids);
    for (int64 id : ids) {
      CefRefPtr<CefFrame> frame = client_->browser()->GetFrame(id);
      if (frame && !frame->IsMain() && frame->GetURL().ToString() == url) return true;
    }
    return false;
  };
  EXPECT_TRUE(PumpUntil([&] { return frame_shows("http://localhost:1/"); }));
}

TEST_F(EngineTest, APopupFromAFrameOfAnotherSiteReachesThePolicy) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/cross-site#/other-site/popup"), {0, 0, 400, 300}));
  ASSERT_TRUE(PumpUntil([&] { return server_->WasRequested("/other-site/popup"); }));
  ASSERT_TRUE(WaitForPaint(10, 10));
  Pump(500);
  Click(10, 10);
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("popup", "/from-frame"); }));
}

}  // namespace
