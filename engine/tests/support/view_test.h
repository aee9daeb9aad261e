// What the tests of the browser's child window share: pages that report
// through their title, the fixture that opens one in a browser and drives the
// window with its own messages, and a helper thread that answers the native
// dialogs and menus the page opens.
#ifndef VELMORA_ENGINE_TESTS_SUPPORT_VIEW_TEST_H_
#define VELMORA_ENGINE_TESTS_SUPPORT_VIEW_TEST_H_

#include <windows.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>

#include "support/engine_test.h"

// Every page reports through its title: "ready" once loaded, then each
// logged word appended.
std::string LogPage(const std::string& body, const std::string& script = "");

LPARAM KeyLParam(unsigned scan_code, bool extended, bool repeat, bool up);

std::wstring DialogText(HWND dialog, int id);

// Answers the first `count` windows of `window_class` that this thread shows,
// one after another, from a thread of its own, while the test's thread runs
// each window's modal loop.
class WindowAnswerer {
 public:
  WindowAnswerer(const wchar_t* window_class, std::function<void(HWND)> answer, int count = 1);
  ~WindowAnswerer();
  [[nodiscard]] bool answered() const { return answered_; }
  [[nodiscard]] int answers() const { return answers_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> answered_{false};
  std::atomic<int> answers_{0};
  std::thread thread_;
};

class ViewTestBase : public EngineTest {
 protected:
  // The pages the test's server serves.
  [[nodiscard]] virtual std::map<std::string, TestResponse> Routes() const = 0;

  void SetUp() override;
  void TearDown() override;

  // Opens `path` in a 600 x 400 browser and waits for its first frame.
  void Open(const std::string& path);
  ::testing::AssertionResult WaitForTitle(const std::string& part);
  LRESULT Send(UINT message, WPARAM wparam, LPARAM lparam);
  // The modifier keys as the window will read them (GetKeyState).
  void HoldKeys(std::initializer_list<int> keys);
  void PressKey(WPARAM key, unsigned scan_code, bool extended = false, bool repeat = false);
  void PressWithControl(WPARAM letter, unsigned scan_code);
  // Keeps the mouse at (x, y), as a real mouse keeps sending moves (one the browser merged with
  // another must not leave the cursor behind), until the window's cursor is `wanted`.
  bool WaitForCursorAt(int x, int y, const std::function<bool(HCURSOR)>& wanted);
  // Where the popup menu that `open` makes the window show is on the screen; it is closed at
  // once. Empty when no menu opens.
  RECT MenuOpenedBy(const std::function<void()>& open);
};

#endif  // VELMORA_ENGINE_TESTS_SUPPORT_VIEW_TEST_H_
