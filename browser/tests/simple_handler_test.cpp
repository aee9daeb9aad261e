/*
 * Calls SimpleHandler's callbacks directly, with fake browsers, frames and requests in place of a
 * running engine, and checks what comes out: the browser GetFirstBrowser returns, the messages a
 * recording window gets, the addresses handed to the shell and the pages a frame is told to load.
 * The handler is a fresh one, one made by ForGame, or the shared g_simpleHandler, which acts for
 * the login browser and treats game addresses differently. State that outlives a test, such as
 * g_hMainWnd and the browsers and observer of g_simpleHandler, has to be put back before the next
 * test runs.
 */
#include "browser/simple_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "browser/load_error_page.h"
#include "browser/main_window.h"
#include "browser/tests/fake_engine_objects.h"
#include "browser/tests/recording_window.h"

namespace {

using Browser = CefRefPtr<FakeBrowserForTesting>;

// Zero stands for an empty registry, so no fake here uses it as its identifier.
int FirstId(SimpleHandler& handler) {
  CefRefPtr<CefBrowser> first = handler.GetFirstBrowser();
  return first ? first->GetIdentifier() : 0;
}

TEST(BrowserRegistryTest, HandsOutTheEarliestBrowserStillOpen) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  Browser first = new FakeBrowserForTesting(1), second = new FakeBrowserForTesting(2);
  EXPECT_EQ(FirstId(*handler), 0);
  handler->OnAfterCreated(first.get());
  handler->OnAfterCreated(second.get());
  EXPECT_EQ(FirstId(*handler), 1);
  // Closing the earlier browser first shows that the next in order of creation takes its place.
  handler->OnBeforeClose(first.get());
  EXPECT_EQ(FirstId(*handler), 2);
  handler->OnBeforeClose(second.get());
  EXPECT_EQ(FirstId(*handler), 0);
}

TEST(BrowserRegistryTest, ABrowserClosedTwiceOrNeverRegisteredRemovesNothingMore) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  Browser first = new FakeBrowserForTesting(1), second = new FakeBrowserForTesting(2);
  Browser stranger = new FakeBrowserForTesting(3);
  handler->OnAfterCreated(first.get());
  handler->OnAfterCreated(second.get());
  handler->OnBeforeClose(second.get());
  // The second browser is already gone, so this report and the stranger's must match no entry; a
  // removal that took some other entry instead would lose the first browser.
  handler->OnBeforeClose(second.get());
  handler->OnBeforeClose(stranger.get());
  EXPECT_EQ(FirstId(*handler), 1);
  handler->OnBeforeClose(first.get());
  EXPECT_EQ(FirstId(*handler), 0);
  // Only the test's own reference is left, so the registry gave up the one it took on
  // registration.
  EXPECT_TRUE(first->HasOneRef());
}

TEST(BrowserRegistryTest, InstancesKeepSeparateRegistries) {
  CefRefPtr<SimpleHandler> gameHandler = new SimpleHandler;
  Browser login = new FakeBrowserForTesting(1), game = new FakeBrowserForTesting(2);
  g_simpleHandler->OnAfterCreated(login.get());
  gameHandler->OnAfterCreated(game.get());
  EXPECT_EQ(FirstId(*gameHandler), 2);
  gameHandler->OnBeforeClose(game.get());
  EXPECT_EQ(FirstId(*gameHandler), 0);
  EXPECT_EQ(FirstId(*g_simpleHandler), 1);
  // g_simpleHandler outlives the test; a browser left in it would be the first one later tests
  // find.
  g_simpleHandler->OnBeforeClose(login.get());
}

TEST(BrowserRegistryTest, DestroyingAHandlerReleasesEachBrowserOnce) {
  // Measured against a starting count, so that fakes alive elsewhere do not matter.
  const int liveBefore = FakeBrowserForTesting::liveCount;
  Browser kept = new FakeBrowserForTesting(1);
  {
    CefRefPtr<SimpleHandler> handler = new SimpleHandler;
    handler->OnAfterCreated(kept.get());
    handler->OnAfterCreated(new FakeBrowserForTesting(2));
    handler->OnAfterCreated(new FakeBrowserForTesting(3));
    EXPECT_EQ(FakeBrowserForTesting::liveCount, liveBefore + 3);
  }
  // Browsers 2 and 3 were held by the handler alone and go with it. The first survives on the
  // test's reference, which a second release by the handler would have taken away.
  EXPECT_EQ(FakeBrowserForTesting::liveCount, liveBefore + 1);
  EXPECT_TRUE(kept->HasOneRef());
}

TEST(BrowserRegistryTest, TheMainThreadReadsWhileTheEngineThreadChangesTheList) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  Browser login = new FakeBrowserForTesting(1);
  handler->OnAfterCreated(login.get());
  std::atomic<bool> done{false};
  // Browser 1 stays at the head of the list throughout, so each read must give 1, however the
  // 20000 additions and removals of browser 2 fall between the reads.
  std::thread engineThread([&] {
    for (int round = 0; round < 20000; ++round) {
      Browser passing = new FakeBrowserForTesting(2);
      handler->OnAfterCreated(passing.get());
      handler->OnBeforeClose(passing.get());
    }
    done = true;
  });
  int reads = 0;
  while (!done) {
    ASSERT_EQ(FirstId(*handler), 1);
    ++reads;
  }
  engineThread.join();
  // Fails if the other thread finished before the first read, in which case nothing ran side by
  // side.
  EXPECT_GT(reads, 0);
  EXPECT_TRUE(login->HasOneRef() == false);  // the registry still holds it
  handler->OnBeforeClose(login.get());
  EXPECT_TRUE(login->HasOneRef());
}

TEST(BrowserRegistryTest, RegistrationWakesTheObserverAfterTheBrowserIsListed) {
  RecordingWindowForTesting observer;
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  Browser game = new FakeBrowserForTesting(7);

  handler->OnAfterCreated(game.get());
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, observer.Handle(), WM_BROWSER_REGISTERED, WM_BROWSER_REGISTERED,
                            PM_REMOVE))
      << "no observer yet";

  handler->SetObserver(observer.Handle());
  Browser later = new FakeBrowserForTesting(8);
  // The join makes sure the message is in the queue before the test looks. It also requires the
  // handler to post: a message sent from that thread would wait for this one, which is blocked
  // here.
  std::thread([&] { handler->OnAfterCreated(later.get()); }).join();
  ASSERT_TRUE(PeekMessageW(&msg, observer.Handle(), WM_BROWSER_REGISTERED, WM_BROWSER_REGISTERED,
                           PM_REMOVE));
  // The message does not say which browser it is about. Its receiver has to ask the handler, which
  // answers with the earliest one, here 7 and not the 8 that was just registered.
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(msg.lParam, 0);
  EXPECT_FALSE(PeekMessageW(&msg, observer.Handle(), WM_BROWSER_REGISTERED, WM_BROWSER_REGISTERED,
                            PM_REMOVE))
      << "one message per registration";
  EXPECT_EQ(FirstId(*handler), 7);
}

TEST(BrowserRegistryTest, CloseAllBrowsersAsksEachBrowserOnceAndHandsItOutNoMore) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  Browser first = new FakeBrowserForTesting(1), second = new FakeBrowserForTesting(2);
  handler->OnAfterCreated(first.get());
  handler->OnAfterCreated(second.get());
  handler->CloseAllBrowsers(true);
  EXPECT_EQ(first->Host().closeRequests, 1);
  EXPECT_EQ(second->Host().closeRequests, 1);
  EXPECT_EQ(FirstId(*handler), 0) << "gone before the engine reports them closed";
  // The engine's own report arrives after the list has been emptied; it must find nothing to
  // remove and release no reference a second time.
  handler->OnBeforeClose(first.get());
  EXPECT_TRUE(first->HasOneRef());

  Browser next = new FakeBrowserForTesting(3);
  handler->OnAfterCreated(next.get());
  EXPECT_EQ(FirstId(*handler), 3) << "a browser created later registers as usual";
  handler->OnBeforeClose(next.get());
}

TEST(SimpleHandlerTest, OffersExactlyItsFourHandlers) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  // Asked through the base class, as the engine does. CefClient's own getters return null, which
  // leaves the matter to CEF's default behaviour, so a non-null answer comes from SimpleHandler.
  CefClient& client = *handler;
  EXPECT_NE(client.GetDisplayHandler().get(), nullptr);
  EXPECT_NE(client.GetLifeSpanHandler().get(), nullptr);
  EXPECT_NE(client.GetLoadHandler().get(), nullptr);
  EXPECT_NE(client.GetRequestHandler().get(), nullptr);
  EXPECT_EQ(client.GetJSDialogHandler().get(), nullptr);
  EXPECT_EQ(client.GetContextMenuHandler().get(), nullptr);
  EXPECT_EQ(client.GetGeolocationHandler().get(), nullptr);
  EXPECT_EQ(client.GetKeyboardHandler().get(), nullptr);
  EXPECT_EQ(client.GetRenderHandler().get(), nullptr);
}

// Points g_hMainWnd at m_loginWindow for the length of a test, so that game addresses the handlers
// announce end up in its list. The test framework builds a new fixture for each test, so the list
// starts empty.
class NavigationPolicyTest : public testing::Test {
 protected:
  void SetUp() override { g_hMainWnd = m_loginWindow.Handle(); }
  void TearDown() override { g_hMainWnd = nullptr; }

  // A navigation in `browser`, registered with `handler` first unless it is given.
  bool Browse(SimpleHandler& handler, const wchar_t* url, bool isRedirect = false,
              Browser browser = nullptr) {
    // A browser that is passed in is not registered again, which lets a test navigate one that has
    // already closed or is closing.
    if (!browser) {
      browser = new FakeBrowserForTesting(1);
      handler.OnAfterCreated(browser.get());
    }
    // Keeps the fake's default flags and address, with which it may announce a game. Tests about
    // which frame may do so set isMain, url and parent themselves.
    CefRefPtr<FakeFrameForTesting> subFrame = new FakeFrameForTesting;
    // True from OnBeforeBrowse cancels the navigation, so a test that expects false expects the
    // page to load.
    const bool cancel = handler.OnBeforeBrowse(browser.get(), subFrame.get(),
                                               new FakeRequestForTesting(url), isRedirect);
    // Leaves the handler without this browser for the next call; for one that was closed before,
    // this second report removes nothing.
    handler.OnBeforeClose(browser.get());
    return cancel;
  }

  RecordingWindowForTesting m_loginWindow;
};

TEST_F(NavigationPolicyTest, AGameAddressIsAnnouncedOnceAndLoadsOnlyInTheGame) {
  CefRefPtr<SimpleHandler> gameHandler = SimpleHandler::ForGame(L"http://g.example/login/");
  EXPECT_TRUE(Browse(*g_simpleHandler, L"http://g.example/?client=2&client=3"));
  EXPECT_TRUE(Browse(*g_simpleHandler, L"http://g.example/hop?client=3", true));
  EXPECT_FALSE(Browse(*gameHandler, L"http://g.example/#client=2"));
  EXPECT_FALSE(Browse(*g_simpleHandler, L"http://g.example/?Client=2"));
  EXPECT_FALSE(Browse(*g_simpleHandler, L"http://g.example/news"));
  EXPECT_FALSE(Browse(*gameHandler, L"http://g.example/news"));
  // Three announcements from six navigations: two from the login handler, which also cancels them,
  // and one from the game handler, which lets its page load. Two markers in one address count
  // once, and the marker is matched with its letter case.
  EXPECT_EQ(
      m_loginWindow.EnterGameUrls(),
      (std::vector<std::wstring>{L"http://g.example/?client=2&client=3",
                                 L"http://g.example/hop?client=3", L"http://g.example/#client=2"}));
}

TEST_F(NavigationPolicyTest, TheLoginBrowserLoadsNoGameAddressEvenWhenItAnnouncesNone) {
  Browser closed = new FakeBrowserForTesting(2);
  g_simpleHandler->OnAfterCreated(closed.get());
  // Takes the browser out of the registry, after which its navigations are no longer announced.
  // The login handler still has to cancel them, or the game would load in the login browser.
  g_simpleHandler->CloseAllBrowsers(true);
  EXPECT_TRUE(Browse(*g_simpleHandler, L"http://g.example/late?client=2", false, closed));
  // Browse registers a fresh browser for the next call, so the missing window alone keeps it
  // quiet.
  g_hMainWnd = nullptr;
  EXPECT_TRUE(Browse(*g_simpleHandler, L"http://g.example/?client=2"));
  EXPECT_TRUE(m_loginWindow.EnterGameUrls().empty());
}

TEST_F(NavigationPolicyTest, WithoutALoginWindowTheGameStillLoads) {
  g_hMainWnd = nullptr;
  EXPECT_FALSE(
      Browse(*SimpleHandler::ForGame(L"http://g.example/login/"), L"http://g.example/?client=2"));
  EXPECT_TRUE(m_loginWindow.EnterGameUrls().empty());
}

TEST_F(NavigationPolicyTest, ABrowserThatIsClosingOrClosedAnnouncesNothing) {
  CefRefPtr<SimpleHandler> gameHandler = SimpleHandler::ForGame(L"http://g.example/login/");
  Browser closed = new FakeBrowserForTesting(2);
  gameHandler->OnAfterCreated(closed.get());
  gameHandler->OnBeforeClose(closed.get());
  // An unregistered browser announces nothing, but the game handler still lets the page load: the
  // answer and the announcement are decided separately.
  EXPECT_FALSE(Browse(*gameHandler, L"http://g.example/late?client=2", false, closed));

  Browser closing = new FakeBrowserForTesting(3);
  gameHandler->OnAfterCreated(closing.get());
  // Silences the whole handler and not one browser: the browser registered before this call and
  // the fresh one Browse registers after it both stay quiet.
  gameHandler->StopAnnouncingGame();
  EXPECT_FALSE(Browse(*gameHandler, L"http://g.example/in-flight?client=2", false, closing));
  EXPECT_FALSE(Browse(*gameHandler, L"http://g.example/new?client=2"));
  EXPECT_TRUE(m_loginWindow.EnterGameUrls().empty());
  EXPECT_TRUE(Browse(*g_simpleHandler, L"http://g.example/?client=2")) << "other handlers go on";
  EXPECT_EQ(m_loginWindow.EnterGameUrls().size(), 1u);
}

// The frame hands over which frame it is and what it shows (CefFrame::IsMain, GetURL, GetParent);
// a frame that shows nothing yet counts as the page of the frame that holds it.
TEST_F(NavigationPolicyTest, OnlyTheTopFrameAndFramesOfItsSiteAnnounceTheGame) {
  Browser browser = new FakeBrowserForTesting(1);
  // The address the other frames are measured against: news.velmora.example is of the same site,
  // ads.example.net is not.
  browser->Frame().url = L"https://www.velmora.example/zivorod/vlmr/login/";
  g_simpleHandler->OnAfterCreated(browser.get());
  const auto frame = [](const wchar_t* url, CefRefPtr<CefFrame> parent) {
    CefRefPtr<FakeFrameForTesting> made = new FakeFrameForTesting;
    made->isMain = false;
    made->url = url;
    made->parent = parent;
    return made;
  };
  CefRefPtr<CefFrame> top = browser->GetMainFrame();
  // Its two rows aim at its own site and at the portal's, and both are turned down, so the page a
  // frame shows counts and not the address it goes to. The frames inside it that are empty or show
  // about:srcdoc are judged as the advert.
  CefRefPtr<CefFrame> advert = frame(L"https://ads.example.net/banner", top);
  // The login browser loads no game address itself; an advert's stays its own navigation.
  const struct {
    CefRefPtr<CefFrame> frame;
    const wchar_t* url;
    bool enters;
  } navigations[] = {
      {top, L"https://game.example/play?client=2&n=1", true},
      {frame(L"https://news.velmora.example/", top), L"https://game.example/play?client=2&n=2",
       true},
      {frame(L"", top), L"https://game.example/play?client=2&n=3", true},
      {frame(L"about:blank", top), L"https://game.example/play?client=2&n=4", true},
      {advert, L"https://ads.example.net/phish?client=2", false},
      {advert, L"https://www.velmora.example/zivorod/vlmr/?client=2", false},
      {frame(L"", advert), L"https://ads.example.net/inner?client=2", false},
      {frame(L"about:srcdoc", advert), L"https://ads.example.net/srcdoc?client=2", false},
  };
  // The return value is compared with `enters` too, because the login handler cancels just those
  // navigations it announces. The n=1 to n=4 in the addresses tell the announcements apart in the
  // list below.
  for (const auto& [navigating, url, enters] : navigations) {
    EXPECT_EQ(g_simpleHandler->OnBeforeBrowse(browser.get(), navigating,
                                              new FakeRequestForTesting(url), false),
              enters)
        << url;
  }
  g_simpleHandler->OnBeforeClose(browser.get());
  EXPECT_EQ(
      m_loginWindow.EnterGameUrls(),
      (std::vector<std::wstring>{
          L"https://game.example/play?client=2&n=1", L"https://game.example/play?client=2&n=2",
          L"https://game.example/play?client=2&n=3", L"https://game.example/play?client=2&n=4"}));
}

TEST(SignOutPolicyTest, TheGameBrowserCommittingThePortalsLoginPageSignsOut) {
  RecordingWindowForTesting observer;
  CefRefPtr<SimpleHandler> gameHandler = SimpleHandler::ForGame(L"http://g.example/login/");
  gameHandler->SetObserver(observer.Handle());
  Browser game = new FakeBrowserForTesting(1);
  CefRefPtr<FakeFrameForTesting> subFrame = new FakeFrameForTesting;
  subFrame->isMain = false;
  // Takes the message out of the queue, so each call sees only what was posted since the last one,
  // and a second call straight after a hit shows that there was a single message.
  const auto signedOut = [&] {
    MSG msg;
    return PeekMessageW(&msg, observer.Handle(), WM_SIGNED_OUT, WM_SIGNED_OUT, PM_REMOVE) != FALSE;
  };

  gameHandler->OnAddressChange(game.get(), game->GetMainFrame(), L"http://g.example/play?client=2");
  gameHandler->OnAddressChange(game.get(), subFrame.get(), L"http://g.example/login/");
  // Given the observer for one call, so that a message from the login handler would be seen. It is
  // taken away again because this handler outlives the window.
  g_simpleHandler->SetObserver(observer.Handle());
  g_simpleHandler->OnAddressChange(game.get(), game->GetMainFrame(), L"http://g.example/login/");
  g_simpleHandler->SetObserver(nullptr);
  EXPECT_FALSE(signedOut()) << "another page, a sub-frame, the login browser";

  // The login address given to ForGame still matches with a query added.
  gameHandler->OnAddressChange(game.get(), game->GetMainFrame(), L"http://g.example/login/?bye");
  EXPECT_TRUE(signedOut());
  EXPECT_FALSE(signedOut()) << "one message per commit";
}

TEST_F(NavigationPolicyTest, OnceThePageLetsItsBrowserGoNothingMoreIsAnnounced) {
  CefRefPtr<SimpleHandler> gameHandler = SimpleHandler::ForGame(L"http://g.example/login/");
  Browser leaving = new FakeBrowserForTesting(4);
  gameHandler->OnAfterCreated(leaving.get());
  EXPECT_FALSE(gameHandler->IsClosing());
  // Also marks the handler as closing, before OnBeforeClose comes. The browser is therefore still
  // registered when its page goes to a game address while unloading, and it is the mark that keeps
  // this from being announced.
  EXPECT_FALSE(gameHandler->DoClose(leaving.get())) << "the engine goes on and closes it";
  EXPECT_TRUE(gameHandler->IsClosing());
  EXPECT_FALSE(Browse(*gameHandler, L"http://g.example/unload?client=2", false, leaving));
  EXPECT_TRUE(m_loginWindow.EnterGameUrls().empty());
}

// The addresses handed to the shell in the current test, in order; PopupPolicyTest empties the
// list before each test.
std::vector<std::wstring> g_shellOpened;

// Opens each URL as a popup of one opener, with or without a gesture; true for every answer.
bool OpenPopups(SimpleHandler& handler, std::initializer_list<const wchar_t*> urls,
                bool userGesture = true) {
  // The calls follow each other without a pause, so a whole list draws on a single burst of the
  // handler's popup budget.
  Browser opener = new FakeBrowserForTesting(1);
  bool allCancelled = true;
  for (const wchar_t* url : urls) {
    CefWindowInfo windowInfo;
    CefRefPtr<CefClient> client = &handler;
    CefBrowserSettings settings;
    bool noScriptAccess = false;
    // With `&=` the handler is called for each address even after an answer of false, where `&&`
    // would stop. True tells CEF to create no popup window.
    allCancelled &= handler.OnBeforePopup(opener.get(), opener->GetMainFrame(), url, L"_blank",
                                          WOD_NEW_FOREGROUND_TAB, userGesture, CefPopupFeatures(),
                                          windowInfo, client, settings, &noScriptAccess);
  }
  return allCancelled;
}

// Puts a recorder in the shell's place for the length of a test, so that no address here starts a
// real program.
class PopupPolicyTest : public testing::Test {
 protected:
  void SetUp() override {
    g_shellOpened.clear();
    SimpleHandler::SetShellOpenForTesting(
        [](const std::wstring& url) { g_shellOpened.push_back(url); });
  }
  void TearDown() override { SimpleHandler::SetShellOpenForTesting(nullptr); }
};

TEST_F(PopupPolicyTest, WithoutAGestureNothingReachesTheShell) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  EXPECT_TRUE(OpenPopups(*handler, {L"https://portal.example/pay", L"mailto:a@b.example"}, false));
  EXPECT_TRUE(g_shellOpened.empty());
}

TEST_F(PopupPolicyTest, TheShellGetsTheUrlEncodedAndAFloodOnlyItsBurst) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  EXPECT_TRUE(OpenPopups(*handler, {L"mailto:a@b.example\" -attach \"C:\\x", L"mailto:\xd800",
                                    L"https://portal.example/1", L"https://portal.example/2",
                                    L"https://portal.example/3", L"https://portal.example/4"}));
  // The burst is three: the encoded mail address, /1 and /2. The lone surrogate cannot be encoded
  // and uses up no share, or /2 would be missing; /3 and /4 come after the budget is spent.
  EXPECT_EQ(g_shellOpened,
            (std::vector<std::wstring>{L"mailto:a@b.example%22%20-attach%20%22C:%5Cx",
                                       L"https://portal.example/1", L"https://portal.example/2"}));
  CefRefPtr<SimpleHandler> other = new SimpleHandler;
  EXPECT_TRUE(OpenPopups(*other, {L"https://portal.example/5"}));
  EXPECT_EQ(g_shellOpened.back(), L"https://portal.example/5") << "each handler has its own budget";
}

TEST_F(PopupPolicyTest, OnlyWebAndMailAddressesReachTheShellAndNoPopupOpens) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  EXPECT_TRUE(
      OpenPopups(*handler, {L"https://portal.example/pay", L"file:///C:/Windows/notepad.exe",
                            L"mailto:help@portal.example", L"", L"C:\\Windows\\notepad.exe"}));
  // Two openings stay below the burst of three, so the others are missing because of what they are
  // and not because of the budget.
  EXPECT_EQ(g_shellOpened, (std::vector<std::wstring>{L"https://portal.example/pay",
                                                      L"mailto:help@portal.example"}));
}

TEST(LoadErrorPolicyTest, TheFailingFrameShowsTheErrorPageUnderTheFailedUrl) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  Browser browser = new FakeBrowserForTesting(1);
  CefRefPtr<FakeFrameForTesting> subFrame = new FakeFrameForTesting;
  // The host is beyond ASCII to test the way through UTF-8 and back, and the query holds
  // characters that HTML must have escaped.
  const std::wstring failedUrl = L"http://\u6e38\u620f.example/?a=<b>&c";
  handler->OnLoadError(browser.get(), subFrame.get(), ERR_NAME_NOT_RESOLVED,
                       L"ERR_NAME_NOT_RESOLVED", failedUrl);

  ASSERT_EQ(subFrame->stringLoads.size(), 1u);
  // The frame keeps the failed address unescaped as its own; escaping applies only to the text of
  // the page.
  EXPECT_EQ(subFrame->stringLoads[0].url, failedUrl);
  EXPECT_EQ(subFrame->stringLoads[0].html,
            CefString(LoadErrorPage(CefString(failedUrl).ToString(), "ERR_NAME_NOT_RESOLVED", -105))
                .ToWString());
  // The expectation above is built with LoadErrorPage itself, so the escaping is checked here
  // against text written out by hand.
  EXPECT_NE(subFrame->stringLoads[0].html.find(L"\u6e38\u620f.example/?a=&lt;b&gt;&amp;c"),
            std::wstring::npos);
  EXPECT_TRUE(browser->Frame().stringLoads.empty()) << "the main frame is left alone";
}

TEST(LoadErrorPolicyTest, AnAbortedLoadLeavesTheFrameAsItWas) {
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  Browser browser = new FakeBrowserForTesting(1);
  // CEF reports ERR_ABORTED for a load that was cancelled, for example by OnBeforeBrowse; an error
  // page would then replace a page that is still good.
  handler->OnLoadError(browser.get(), browser->GetMainFrame(), ERR_ABORTED, L"ERR_ABORTED",
                       L"http://portal.example/");
  EXPECT_TRUE(browser->Frame().stringLoads.empty());
  EXPECT_TRUE(browser->Frame().urlLoads.empty());
}

TEST(TitlePolicyTest, TheTitleGoesToTheBrowsersChildWindowOnly) {
  HWND hTop = CreateWindowExW(0, L"STATIC", L"Velmora", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                              nullptr, nullptr, nullptr, nullptr);
  HWND hChild =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 100, hTop, nullptr, nullptr, nullptr);
  CefRefPtr<SimpleHandler> handler = new SimpleHandler;
  // The fake reports hChild as its window, as a browser created inside another window reports its
  // own child window.
  Browser browser = new FakeBrowserForTesting(1, hChild);
  handler->OnTitleChange(browser.get(), L"Velmora \u767b\u5f55 - Portal");

  wchar_t text[64] = {};
  GetWindowTextW(hChild, text, 64);
  EXPECT_STREQ(text, L"Velmora \u767b\u5f55 - Portal");
  // Had the title gone to the parent, the program's caption would now be the page's title.
  GetWindowTextW(hTop, text, 64);
  EXPECT_STREQ(text, L"Velmora");
  // Destroys the child window along with its parent.
  DestroyWindow(hTop);
}

}  // namespace
