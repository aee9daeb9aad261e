// The engine on the real browser, against pages from a local server.
#include "include/cef_browser.h"

#include <atomic>

#include "include/cef_task.h"
#include "support/engine_test.h"
#include "view/browser_window.h"

namespace {

// Compares the first occurrence of each kind, found in one pass. Kinds created, browse, title give
// first_at 0 and then_at 1, so created comes before browse. A kind that never occurs stays at -1
// and makes the result false, so a missing event fails the check as a wrong order does. A later
// repeat of either kind changes nothing.
bool IsAfter(const std::vector<RecordedEvent>& events, const std::string& first,
             const std::string& then) {
  int first_at = -1, then_at = -1;
  for (int i = 0; i < static_cast<int>(events.size()); ++i) {
    if (events[i].kind == first && first_at < 0) first_at = i;
    if (events[i].kind == then && then_at < 0) then_at = i;
  }
  return first_at >= 0 && then_at > first_at;
}

TEST_F(EngineTest, CreatesTheChildWindowAtOnceAndReportsTheBrowserBeforeItBrowses) {
  ASSERT_TRUE(StartEngine());
  // The rectangle holds edges, not a size: left 10, top 20, right 410, bottom 320, hence the 400
  // by 300 checked below.
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain"), {10, 20, 410, 320}));
  HWND child = BrowserWindow();
  ASSERT_NE(child, nullptr);
  RECT rect;
  GetWindowRect(child, &rect);
  // GetWindowRect answers in screen coordinates, while the child was placed relative to the host
  // window. A RECT is passed as two points, so the count of 2 converts both corners; with 1 the
  // width and height would come out wrong.
  MapWindowPoints(HWND_DESKTOP, host_, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right - rect.left, 400);
  EXPECT_EQ(rect.bottom - rect.top, 300);

  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "plain"); }));
  const auto events = client_->Events();
  EXPECT_TRUE(IsAfter(events, "created", "browse"));
  for (const auto& event : events) EXPECT_TRUE(event.on_engine_thread) << event.kind;
  EXPECT_EQ(client_->browser()->GetHost()->GetWindowHandle(), child);
  EXPECT_EQ(client_->browser()->GetMainFrame()->GetURL().ToString(), server_->Url("/plain"));
}

}  // namespace

namespace {

// One expected navigation, in the order the client is asked. The redirect flag belongs to the
// address being redirected to: /redirect1 answers with a redirect but is itself a plain
// navigation, so its row says false and /redirect2 says true.
struct Browse {
  std::string path;
  bool main_frame;
  bool is_redirect;
};

TEST_F(EngineTest, AsksBeforeEachMainFrameSubFrameAndRedirectNavigation) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/frames")));
  // /leaf ends the chain of redirects, so once the server has seen it the client should have been
  // asked about the whole chain.
  ASSERT_TRUE(PumpUntil([&] { return server_->WasRequested("/leaf"); }));
  const Browse expected[] = {
      {"/frames", true, false},
      {"/redirect1", false, false},
      {"/redirect2", false, true},
      {"/leaf", false, true},
  };
  const auto browses = client_->EventsOfKind("browse");
  // Stops the test on a different count, since the loop below uses the same index for both lists
  // and would run past the end of the expected ones.
  ASSERT_EQ(browses.size(), std::size(expected));
  for (size_t i = 0; i < browses.size(); ++i) {
    EXPECT_EQ(browses[i].url, server_->Url(expected[i].path));
    EXPECT_EQ(browses[i].main_frame, expected[i].main_frame) << expected[i].path;
    EXPECT_EQ(browses[i].is_redirect, expected[i].is_redirect) << expected[i].path;
  }
}

TEST_F(EngineTest, CancelledNavigationNeverReachesTheServer) {
  // Set before the engine starts, so it is asked about the first page too: /plain does not end in
  // /blocked and loads normally, which gives the test a page to stay on.
  client_->cancel_navigation = [](const std::string& url) { return url.ends_with("/blocked"); };
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain")));
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "plain"); }));
  client_->browser()->GetMainFrame()->LoadURL(server_->Url("/blocked"));
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("browse", "/blocked"); }));
  // The event shows that the client was asked, not that the load was stopped. A request that was
  // let through gets half a second to reach the server before its absence is checked.
  Pump(500);
  EXPECT_FALSE(server_->WasRequested("/blocked"));
  EXPECT_EQ(client_->browser()->GetMainFrame()->GetURL().ToString(), server_->Url("/plain"));
}

TEST_F(EngineTest, LinksAndScriptsThatOpenWindowsReachOnBeforePopupAndLoadNothing) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/popups")));
  // The clicks go to positions in the page, so there has to be a painted page under them first.
  ASSERT_TRUE(WaitForPaint(50, 50));
  Click(50, 50);
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("popup", "/popup-link"); }));
  Click(50, 150);
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("popup", "/popup-script"); }));
  Pump(2500);  // long enough for a popup that was let through to load
  EXPECT_FALSE(server_->WasRequested("/popup-link"));
  EXPECT_FALSE(server_->WasRequested("/popup-script"));
  EXPECT_EQ(client_->browser()->GetMainFrame()->GetURL().ToString(), server_->Url("/popups"));
}

TEST_F(EngineTest, FailedLoadsReportTheirNetErrorAndShowTheGivenPage) {
  const struct {
    std::string url;
    int code;
    std::string name;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", -102, "ERR_CONNECTION_REFUSED"},
      {"http://nowhere.velmora.test/", -105, "ERR_NAME_NOT_RESOLVED"},
      // Refused by the browser before any connection; the coarse reason it
      // gives its interceptors would say ERR_FAILED.
      {"http://127.0.0.1:6000/", -312, "ERR_UNSAFE_PORT"},
      // Reported for the last hop, with our page rather than the browser's.
      {server_->Url("/redirect-loop"), -310, "ERR_TOO_MANY_REDIRECTS"},
  };
  // The unresolvable host is made so by a switch, as the demo does for its portal.
  SetEnvironmentVariableW(L"VELMORA_BROWSER_ARGS",
                          L"--host-resolver-rules=\"MAP nowhere.velmora.test ~NOTFOUND\"");
  client_->show_error_page = true;
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain")));
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "plain"); }));
  for (const auto& c : cases) {
    client_->browser()->GetMainFrame()->LoadURL(c.url);
    ASSERT_TRUE(PumpUntil([&] { return client_->Has("error", c.url); })) << c.url;
    const auto errors = client_->EventsOfKind("error");
    // The event list grows over the cases, so the newest error is the one that belongs to this
    // address.
    EXPECT_EQ(errors.back().error_code, c.code) << c.url;
    EXPECT_TRUE(errors.back().main_frame);
    ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "error page " + c.name); })) << c.url;
    // The page shown is the client's, yet the frame must still report the address that failed.
    EXPECT_EQ(client_->browser()->GetMainFrame()->GetURL().ToString(), c.url);
  }
}

TEST_F(EngineTest, BackFromAnErrorPageGoesToThePageBeforeAndReloadTriesAgain) {
  client_->show_error_page = true;
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain")));
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "plain"); }));
  const std::string refused = "http://127.0.0.1:6000/";  // an unsafe port
  // Counts instead of asking whether the title was seen: the same titles come back after Reload
  // and Back, and a plain check would already be true from the first time. The plain page counts 1
  // from the start, so its return makes 2.
  const auto shown = [&](const std::string& title) {
    return client_->CountFor("title", title, false);
  };
  client_->browser()->GetMainFrame()->LoadURL(refused);
  ASSERT_TRUE(PumpUntil([&] { return shown("error page ERR_UNSAFE_PORT") == 1; }));

  // Reload tries the failed address again, and shows the page for it again.
  client_->browser()->Reload();
  ASSERT_TRUE(PumpUntil([&] { return shown("error page ERR_UNSAFE_PORT") == 2; }));
  EXPECT_EQ(client_->CountFor("error", refused, true), 2u);

  // Back leaves the failed address: the page before it comes back.
  client_->browser()->GoBack();
  ASSERT_TRUE(PumpUntil([&] { return shown("plain") == 2; }));
  // Leaves time for a late error. The count must stay at 2, one from the first load and one from
  // Reload.
  Pump(500);
  EXPECT_EQ(client_->CountFor("error", refused, true), 2u) << "Back loaded the failed address";
  EXPECT_EQ(client_->browser()->GetMainFrame()->GetURL().ToString(), server_->Url("/plain"));
}

TEST_F(EngineTest, AClientsNoticeRunsItsTaskOnAClickAndGoesWithTheNextPage) {
  // The task runs on the UI thread while the test polls it from its own, hence the atomics. The
  // thread flag is stored before the count goes up, so a test that sees runs at 1 also sees the
  // flag from that run.
  struct CountingTask : CefTask {
    std::atomic<int> runs{0};
    std::atomic<bool> on_ui_thread{false};
    void Execute() override {
      on_ui_thread = CefCurrentlyOn(TID_UI);
      ++runs;
    }
    IMPLEMENT_REFCOUNTING(CountingTask);
  };
  ASSERT_TRUE(StartOnPlainPage());
  const auto notice_shown = [&] { return engine::TakeViewStats(BrowserWindow())->notice_shown; };
  CefRefPtr<CountingTask> task = new CountingTask;
  client_->browser()->GetHost()->ShowNotice("You are signed in.", "Play", task);
  ASSERT_TRUE(PumpUntil(notice_shown));
  Click(200, 150);
  ASSERT_TRUE(PumpUntil([&] { return task->runs == 1; }));
  EXPECT_TRUE(task->on_ui_thread);
  EXPECT_FALSE(notice_shown());

  // The same task object is handed over again, so its count carries on from 1 and a second run
  // would show as 2.
  client_->browser()->GetHost()->ShowNotice("You are signed in.", "Play", task);
  ASSERT_TRUE(PumpUntil(notice_shown));
  client_->browser()->GetMainFrame()->LoadURL(server_->Url("/second"));
  ASSERT_TRUE(PumpUntil([&] { return !notice_shown(); }));
  // Clicks where the first notice was answered; with the notice gone, the click must not reach the
  // task.
  Click(200, 150);
  Pump(300);
  EXPECT_EQ(task->runs, 1) << "the page took the notice and its task down";
}

TEST_F(EngineTest, ReportsEachTitleChange) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/titles")));
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "second"); }));
  std::vector<std::string> titles;
  // A title event carries its text in the url field.
  for (const auto& event : client_->EventsOfKind("title")) titles.push_back(event.url);
  // Comparing whole lists also catches a wrong order or a repeated report, such as first, second,
  // second.
  EXPECT_EQ(titles, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EngineTest, ClickAndTypedTextReachThePage) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/input")));
  ASSERT_TRUE(WaitForPaint(100, 30));
  // The window manager's activation of the new window may come after the click and take the focus
  // back to the top-level window; the player then clicks again.
  const auto clicked_with_focus = [&] {
    return client_->Has("title", "clicked") && GetFocus() == BrowserWindow();
  };
  for (int attempt = 0; attempt < 5 && !clicked_with_focus(); ++attempt) {
    Click(100, 30);
    // The result is not used because the loop condition and the assertion after it ask again. Five
    // attempts of up to 2000 ms bound the wait at about ten seconds.
    PumpUntil(clicked_with_focus, 2000);
  }
  ASSERT_TRUE(clicked_with_focus());
  Type(L"player1");
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "typed:player1"); }));
}

TEST_F(EngineTest, PaintsTheNewestFrameIntoTheChildWindow) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain")));
  // The page is pure green; JPEG keeps it close to that.
  const auto green_at_center = [&] {
    // Polled until it holds, as the first pixels read may come before the page is painted. A blank
    // white window fails on red and blue, which must be below 40.
    const COLORREF pixel = PixelAt(200, 150);
    return GetRValue(pixel) < 40 && GetGValue(pixel) > 200 && GetBValue(pixel) < 40;
  };
  EXPECT_TRUE(PumpUntil(green_at_center));
}

TEST_F(EngineTest, ResizingTheChildWindowResizesThePage) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/size"), {0, 0, 400, 300}));
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "size:400x300"); }));
  // MoveWindow takes a width and a height, unlike the edges given to CreateBrowser. Waiting for
  // the first size beforehand makes sure that the page had settled at 400x300, so the second title
  // comes from this resize.
  MoveWindow(BrowserWindow(), 0, 0, 520, 310, TRUE);
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("title", "size:520x310"); }));
}

}  // namespace
