/*
 * Runs the engine against pages from a local server and lets a test act on the browser window as a
 * user would. SetUp makes only the server and the host window; a test starts the engine itself,
 * then creates a browser and waits for its paint before it clicks or types. The waiting goes
 * through PumpUntil, which keeps the main thread's messages moving meanwhile. What the page did is
 * read from the window's pixels, the view's counters or the events the client recorded.
 */
#include "support/engine_test.h"

#include "view/browser_window.h"

#include "include/cef_app.h"
#include "include/cef_browser.h"

namespace {

// The style attribute is left open: each user adds the position and the closing quote, as in
// ";top:100px'>". Blocks at top 0 and 100px touch, so a click at (50, 50) hits the first and one
// at (50, 150) the second.
constexpr char kBlock[] =
    "style='position:absolute;left:0;width:200px;height:100px;display:block;background:#ccc";

// Without a margin, positions in the page equal those in the browser window, which the clicks and
// pixel checks rely on. Title and body go in unescaped.
std::string Page(const std::string& title, const std::string& body) {
  return "<html><head><title>" + title + "</title></head><body style='margin:0'>" + body +
         "</body></html>";
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND CreateHostWindow() {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = HostProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"EngineTestHost";
  // Fails from the second test in a process on, as the class is registered already; the window is
  // then made from that first registration.
  RegisterClassW(&window_class);
  return CreateWindowExW(0, L"EngineTestHost", L"engine test",
                         WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 600,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

// Maps a path to its status, body and, for a redirect, its target. /frames reaches /leaf through
// two redirects, while /redirect-loop leads to itself. /cross-site takes its frame's path from the
// fragment: /cross-site#/other-site/popup loads /other-site/popup from localhost.
std::map<std::string, TestResponse> EngineTest::Pages() {
  return {
      {"/plain",
       {200, Page("plain", "<div style='position:absolute;inset:0;background:#00ff00'></div>")}},
      {"/second", {200, Page("second", "second")}},
      // Hostile pages: a javascript: popup that would write to its opener,
      // call home and block the renderer it shares with the opener in an
      // alert, a cross-origin frame that tries to set the window's text, a
      // title far too long.
      {"/js-popup",
       {200,
        Page("js-popup",
             std::string("<div onclick=\"window.open('javascript:opener.document.title=") +
                 "\\'popup ran\\';fetch(\\'/called-home\\');queueMicrotask(() => alert(1))')\" " +
                 kBlock + ";top:0'>open</div><div onclick=\"document.title='clicked'\" " + kBlock +
                 ";top:100px'>click</div>")}},
      {"/called-home", {200, "home"}},
      {"/framed-title",
       {200, Page("top",
                  "<iframe id='f'></iframe><script>f.src = location.protocol + "
                  "'//localhost:' + location.port + '/frame-sets-title'</script>")}},
      {"/frame-sets-title",
       {200, Page("from-frame",
                  "<script>try { window.__velmoraTitle('injected') } catch (e) {}"
                  "</script>")}},
      {"/long-title", {200, Page("short", "<script>document.title = 'y'.repeat(3e7)</script>")}},
      // Frames of another site (localhost against the page's 127.0.0.1), in
      // renderers of their own.
      {"/cross-site",
       {200, Page("cross-site",
                  "<iframe id='f' style='position:absolute;left:0;top:0;"
                  "width:400px;height:300px;border:0'></iframe><script>f.src = "
                  "location.protocol + '//localhost:' + location.port + "
                  "location.hash.slice(1)</script>")}},
      {"/other-site/marker",
       {200, Page("other",
                  "<script>setTimeout(() => location.href = '/other-site/zivorod', "
                  "300)</script>")}},
      {"/other-site/zivorod", {200, Page("marker", "marker")}},
      {"/other-site/fails",
       {200, Page("other",
                  "<script>setTimeout(() => location.href = 'http://localhost:1/', "
                  "300)</script>")}},
      {"/other-site/popup",
       {200, Page("other", std::string("<div onclick=\"window.open('/from-frame')\" ") + kBlock +
                               ";top:0'>open</div>")}},
      // A message far past what the engine takes, then a sign of life.
      {"/huge-console",
       {200, Page("huge",
                  "<script>console.log('x'.repeat(40e6)); "
                  "setTimeout(() => document.title = 'after', 100)</script>")}},
      // Console messages as fast as a page can write them for 3 s, then a
      // sign of life.
      {"/console-flood",
       {200, Page("flooding",
                  "<script>setTimeout(() => { const end = Date.now() + 3000; let n = 0; "
                  "while (Date.now() < end) console.log('flood', n++, {a: [1, 2, 3], b: "
                  "'x'.repeat(3000)}); fetch('/flood-done'); "
                  "document.title = 'after ' + n; }, 100)</script>")}},
      {"/flood-done", {200, "done"}},
      // A click on the left half runs a script that never ends; one on the
      // right half titles the page.
      {"/endless-loop",
       {200, Page("loop",
                  "<div style='position:absolute;left:0;top:0;width:200px;height:300px;"
                  "background:#00ff00' onclick='for (;;) {}'></div><div style='position:"
                  "absolute;left:200px;top:0;width:200px;height:300px;background:#00ff00' "
                  "onclick=\"document.title = 'alive'\"></div>")}},
      {"/blocked", {200, Page("blocked", "blocked")}},
      {"/frames", {200, Page("frames", "<iframe name='inner' src='/redirect1'></iframe>")}},
      {"/redirect1", {302, "", "/redirect2"}},
      {"/redirect2", {302, "", "/leaf"}},
      {"/leaf", {200, Page("leaf", "leaf")}},
      {"/redirect-loop", {302, "", "/redirect-loop"}},
      {"/popups",
       {200, Page("popups", std::string("<a href='/popup-link' target='_blank' ") + kBlock +
                                ";top:0'>link</a><div onclick=\"window.open('/popup-script')\" " +
                                kBlock + ";top:100px'>script</div>")}},
      {"/popup-link", {200, Page("popup", "popup")}},
      {"/popup-script", {200, Page("popup", "popup")}},
      {"/titles",
       {200, Page("first", "<script>setTimeout(() => document.title = 'second', 200)</script>")}},
      {"/input",
       {200, Page("input",
                  "<input id='field' style='position:absolute;left:0;top:0;width:300px;"
                  "height:60px;background:#ccc' oninput=\"document.title = 'typed:' + this.value\" "
                  "onclick=\"document.title = 'clicked'\">")}},
      {"/size",
       {200, Page("size",
                  "<script>const report = () => document.title = 'size:' + "
                  "innerWidth + 'x' + innerHeight; addEventListener('resize', "
                  "report); report();</script>")}},
  };
}

void EngineTest::SetUp() {
  server_ = std::make_unique<TestHttpServer>(Pages());
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps test processes that run side by side out of each other's profile. Tests
  // within one process share the folder.
  user_data_dir_ =
      std::wstring(temp) + L"velmora-engine-test-" + std::to_wstring(GetCurrentProcessId());
  host_ = CreateHostWindow();
}

// The desktop is captured while the windows still stand, the engine stops before its browsers'
// parent window is destroyed, and the evidence is finished last so that it covers the shutdown
// too.
void EngineTest::TearDown() {
  evidence_.CaptureDesktopIfFailed();
  StopEngine();
  if (host_) DestroyWindow(host_);
  evidence_.Finish();
}

bool EngineTest::StartEngine() {
  CefSettings settings;
  // The engine runs its message loop on a thread of its own, so the test's thread is free to pump
  // for the host window.
  settings.multi_threaded_message_loop = 1;
  CefString(&settings.cache_path) = user_data_dir_;
  CefString(&settings.locale) = "zh-CN";
  // Set before the outcome is known, so TearDown calls CefShutdown after a failed start as well.
  engine_started_ = true;
  return CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr);
}

void EngineTest::StopEngine() {
  if (!engine_started_) return;
  // Cleared so that a test may stop the engine itself without TearDown shutting it down a second
  // time.
  engine_started_ = false;
  CefShutdown();
}

// The rectangle holds edges, not a size: the default {10, 20, 410, 320} is 400 x 300. A true
// answer doesn't promise a window yet; WaitForPaint copes with one that is still missing.
bool EngineTest::CreateBrowser(const std::string& url, RECT rect) {
  CefWindowInfo info;
  info.SetAsChild(host_, rect);
  CefBrowserSettings settings;
  return CefBrowserHost::CreateBrowser(info, client_.get(), url, settings, nullptr);
}

bool EngineTest::StartOnPlainPage() {
  return StartEngine() && CreateBrowser(server_->Url("/plain"), {0, 0, 400, 300}) &&
         WaitForPaint(5, 5);
}

bool EngineTest::PumpUntil(const std::function<bool()>& done, unsigned timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!done()) {
    if (GetTickCount64() > deadline) return false;
    // Wakes for a new message or after 10 ms, so a condition that another thread fulfils without
    // any message is noticed too. The loop below empties the queue, because this wait doesn't wake
    // for messages it has already seen.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

void EngineTest::Pump(unsigned ms) {
  // The condition never holds, so the messages run for the full time.
  PumpUntil([] { return false; }, ms);
}

HWND EngineTest::BrowserWindow() {
  // Null until the browser's window exists. With several browsers it finds the topmost one.
  return FindWindowExW(host_, nullptr, L"VelmoraBrowserWindow", nullptr);
}

COLORREF EngineTest::PixelAt(int x, int y) {
  HWND child = BrowserWindow();
  // Has any pending paint done first, so that the pixel shows the window's current content.
  UpdateWindow(child);
  HDC dc = GetDC(child);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(child, dc);
  return pixel;
}

bool EngineTest::WaitForPaint(int x, int y) {
  // Until the first frame the window shows the engine's loading sweep, which
  // may cover (x, y).
  return PumpUntil([&] {
    HWND child = BrowserWindow();
    const auto stats = child ? engine::TakeViewStats(child) : std::nullopt;
    // The frame count rules out the loading sweep, and the colour rules out a page still blank at
    // this point. A page that stays white at (x, y) therefore runs into the timeout.
    return stats && stats->frames_painted > 0 && PixelAt(x, y) != RGB(255, 255, 255);
  });
}

void EngineTest::Click(int x, int y) {
  // x goes into the low word and y into the high one: (200, 150) becomes 0x009600C8. SendMessageW
  // returns once the window has handled each message, so the press is dealt with before the
  // release.
  const LPARAM at = MAKELPARAM(x, y);
  SendMessageW(BrowserWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(BrowserWindow(), WM_LBUTTONUP, 0, at);
}

void EngineTest::Type(const std::wstring& text) {
  // Sends characters only, without key-down or key-up messages, one for each UTF-16 unit. The 1 is
  // the repeat count.
  for (wchar_t c : text) SendMessageW(BrowserWindow(), WM_CHAR, c, 1);
}

void EngineTest::ExpectPageStoppedAndReloadBringsItBack() {
  HWND child = BrowserWindow();
  ASSERT_TRUE(PumpUntil([&] { return engine::TakeViewStats(child)->offers_restart; }));
  // The notice's white, not the page's green.
  EXPECT_GT(GetRValue(PixelAt(5, 5)), 0xc0) << "the page's last frame is gone";

  // The middle of the 400 x 300 browser that StartOnPlainPage creates.
  Click(200, 150);
  EXPECT_TRUE(PumpUntil([&] { return !engine::TakeViewStats(child)->notice_shown; }));
  EXPECT_TRUE(WaitForPaint(5, 5));
  // WaitForPaint is content with any colour but pure white, so this asks for the low red of the
  // page's own green.
  EXPECT_TRUE(PumpUntil([&] { return GetRValue(PixelAt(5, 5)) < 0x40; }));
  // The same browser, never closed: the loss is the page's alone.
  EXPECT_TRUE(client_->EventsOfKind("closed").empty());
}
