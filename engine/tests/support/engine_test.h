// The engine tests' fixture: a local HTTP server, the engine started on the
// real browser, a top-level window for the browsers, and a message pump that
// waits for what the engine reports.
#ifndef VELMORA_ENGINE_TESTS_SUPPORT_ENGINE_TEST_H_
#define VELMORA_ENGINE_TESTS_SUPPORT_ENGINE_TEST_H_

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "support/recording_client.h"
#include "support/test_evidence.h"
#include "support/test_http_server.h"

class EngineTest : public ::testing::Test {
 protected:
  // The pages every engine test can load.
  static std::map<std::string, TestResponse> Pages();

  void SetUp() override;
  void TearDown() override;

  // Starts the engine; false when CefInitialize says so.
  bool StartEngine();
  // Creates a browser in the host window at `rect`; returns CreateBrowser's answer.
  bool CreateBrowser(const std::string& url, RECT rect = {10, 20, 410, 320});
  // The engine started and the green /plain page painted in a 400 x 300 browser.
  bool StartOnPlainPage();
  // Runs the main thread's messages until `done` or `timeout_ms`.
  bool PumpUntil(const std::function<bool()>& done, unsigned timeout_ms = 15000);
  void Pump(unsigned ms);
  void StopEngine();

  HWND BrowserWindow();
  // The colour the browser window shows at (x, y) of its client area.
  COLORREF PixelAt(int x, int y);
  // Waits until the page's first frame has reached (x, y), which the test
  // pages mark with a colour; clicks before that would land on nothing.
  bool WaitForPaint(int x, int y);
  // A click at (x, y) in the browser window's client area, as the mouse
  // would bring it.
  void Click(int x, int y);
  void Type(const std::wstring& text);
  // On the plain page, once it has stopped: its window says so with the page's last frame gone,
  // and a click on the notice brings the page back in the same browser.
  void ExpectPageStoppedAndReloadBringsItBack();

  // First, so that it sees the whole test: the engine's log goes to it from the start.
  TestEvidence evidence_;
  std::unique_ptr<TestHttpServer> server_;
  CefRefPtr<RecordingClient> client_ = new RecordingClient();
  HWND host_ = nullptr;
  std::wstring user_data_dir_;
  bool engine_started_ = false;
};

#endif  // VELMORA_ENGINE_TESTS_SUPPORT_ENGINE_TEST_H_
