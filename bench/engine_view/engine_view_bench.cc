// Prints the browser view's figures for a 1437 x 866 page that animates with
// requestAnimationFrame, on the real browser: frames painted per second
// against the page's own rate, receive-to-paint time, click round trip and
// launch to first frame. Figures only; nothing is asserted.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_client.h"
#include "bench_page.h"
#include "figures.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "support/test_http_server.h"
#include "view/browser_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1437;
constexpr int kHeight = 866;
constexpr int kRateSeconds = 5;
constexpr int kClicks = 40;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs the main thread's messages until `done` or `timeout_ms`.
bool PumpUntil(const std::function<bool()>& done, unsigned timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!done()) {
    if (GetTickCount64() > deadline) return false;
    // With no handles to wait for, this sleeps until a message comes or 1 ms passes; done() may
    // depend on the callback thread, which need not wake this one, so it has to be polled.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

HWND CreateHostWindow() {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"EngineViewBenchHost";
  RegisterClassW(&window_class);
  // WS_CLIPCHILDREN keeps the host's own painting off the browser's child window.
  return CreateWindowExW(0, window_class.lpszClassName, L"engine view bench",
                         WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

bool StartEngine() {
  CefSettings settings;
  // CEF runs its message loop on a thread of its own, so PumpUntil handles only this thread's
  // windows and BenchClient needs its lock.
  settings.multi_threaded_message_loop = 1;
  // A profile of its own that stays: removing a temporary one at shutdown
  // takes minutes under Wine.
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  CefString(&settings.cache_path) = std::wstring(temp) + L"velmora-engine-view-bench";
  return CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr);
}

bool CreateBrowser(HWND host, CefRefPtr<bench::BenchClient> client, const std::string& url) {
  CefWindowInfo info;
  info.SetAsChild(host, RECT{0, 0, kWidth, kHeight});
  CefBrowserSettings settings;
  return CefBrowserHost::CreateBrowser(info, client.get(), url, settings, nullptr);
}

// Falls back to empty stats when there are none, so pollers need no case of their own.
engine::ViewStats Stats(HWND child) {
  return engine::TakeViewStats(child).value_or(engine::ViewStats{});
}

// Compares three rates over about the same stretch: the page counts its own frames in script,
// while received and painted frames are the difference of two snapshots of the view's counters.
// The browser must have arrived and the page's script must have run before this is called.
void MeasurePaintRate(HWND child, bench::BenchClient& client) {
  CefRefPtr<CefFrame> frame = client.browser()->GetMainFrame();
  static_cast<void>(Stats(child));  // the warm-up's delays are not counted
  frame->ExecuteJavaScript(bench::StartCountingScript(), "", 0);
  const engine::ViewStats before = Stats(child);
  const Clock::time_point start = Clock::now();
  // A condition that is never true makes this a wait of five seconds that keeps dispatching
  // messages.
  PumpUntil([] { return false; }, kRateSeconds * 1000);
  const engine::ViewStats after = Stats(child);
  // Divides by the time that really passed, not the nominal 5 s: 303 frames in 5.05 s are 60.0
  // fps.
  const double seconds = MillisecondsBetween(start, Clock::now()) / 1000.0;
  frame->ExecuteJavaScript(bench::ReportRateScript(), "", 0);
  PumpUntil([&] { return client.TitleAfter("rate:").has_value(); }, 5000);
  // Without an answer the rate is 0, and the ratio below is printed as 0 instead of dividing by
  // it.
  const double page_rate = std::stod(client.TitleAfter("rate:").value_or("0"));
  const double received = static_cast<double>(after.frames_received - before.frames_received);
  const double painted = static_cast<double>(after.frames_painted - before.frames_painted);
  std::printf("page frame rate (requestAnimationFrame): %.1f fps\n", page_rate);
  std::printf("frames received: %.1f fps, painted: %.1f fps (%.2f x page rate) over %.1f s\n",
              received / seconds, painted / seconds,
              page_rate > 0 ? painted / seconds / page_rate : 0.0, seconds);
  std::printf("receive to paint: %s\n", bench::MedianAndP95(after.paint_delays_ms).c_str());
}

// Clicks one at a time and waits for each answer. The page numbers its clicks from 1, so the
// expected title is known beforehand and cannot be mistaken for the previous click's; a click
// without an answer within 5 s ends the measurement with no summary.
void MeasureClicks(HWND child, bench::BenchClient& client) {
  std::vector<double> round_trips;
  for (int click = 1; click <= kClicks; ++click) {
    // Integer division gives (718, 216); the page listens on the whole window, so another point in
    // it would do as well.
    const LPARAM at = MAKELPARAM(kWidth / 2, kHeight / 4);
    const std::string title = "click:" + std::to_string(click);
    const Clock::time_point pressed = Clock::now();
    SendMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(child, WM_LBUTTONUP, 0, at);
    if (!PumpUntil([&] { return client.TitleSeen(title).has_value(); }, 5000)) {
      std::printf("click %d: no answer from the page\n", click);
      return;
    }
    // Ends at the moment the title arrived on the callback thread, so the pump's delay in noticing
    // it is left out.
    round_trips.push_back(MillisecondsBetween(pressed, *client.TitleSeen(title)));
    PumpUntil([] { return false; }, 50);
  }
  std::printf(
      "click round trip (press+release to the page's handler, seen through its title): "
      "%s\n",
      bench::MedianAndP95(round_trips).c_str());
}

int Run() {
  TestHttpServer server({{"/animated", {200, bench::AnimatedPage()}}});
  HWND host = CreateHostWindow();
  CefRefPtr<bench::BenchClient> client = new bench::BenchClient();

  const Clock::time_point launch = Clock::now();
  if (!StartEngine() || !CreateBrowser(host, client, server.Url("/animated"))) {
    std::printf("the engine did not start\n");
    return 1;
  }
  HWND child = FindWindowExW(host, nullptr, L"VelmoraBrowserWindow", nullptr);
  if (!PumpUntil([&] { return Stats(child).frames_painted > 0; }, 30000)) {
    std::printf("no frame was painted\n");
    CefShutdown();
    return 1;
  }
  std::printf("launch to first frame: %.0f ms (CefInitialize to the first frame painted)\n",
              MillisecondsBetween(launch, Clock::now()));
  // Must come before the measurements: the paint rate needs the browser and the page's script, and
  // its "rate:" title replaces "ready".
  PumpUntil([&] { return client->browser() && client->TitleSeen("ready").has_value(); }, 10000);
  PumpUntil([] { return false; }, 1000);  // warm-up

  std::printf("page %d x %d\n", kWidth, kHeight);
  MeasurePaintRate(child, *client);
  MeasureClicks(child, *client);

  CefShutdown();
  DestroyWindow(host);
  return 0;
}

}  // namespace

int wmain() {
  setvbuf(stdout, nullptr, _IONBF, 0);  // figures appear as they are measured
  return Run();
}
