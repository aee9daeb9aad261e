/*
 * Drives the browser's child window with messages of the test's own and learns the outcome from
 * the page's title, the cursor or a native window. A test opens a page, sends input and pumps
 * messages until the expected sign appears. Dialogs and menus hold the test's thread in a modal
 * loop, so a helper thread finds and answers them meanwhile and reports through atomics. The key
 * state a test sets belongs to its thread and is cleared at teardown.
 */
#include "support/view_test.h"

namespace {

struct Search {
  const wchar_t* window_class;
  HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  // Hidden windows are passed over, since a window can exist before it is shown. FALSE ends the
  // enumeration at the first match.
  if (IsWindowVisible(window) && wcscmp(name, search->window_class) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindShown(DWORD owner, const wchar_t* window_class) {
  Search search{window_class};
  // Looks only at windows of the `owner` thread, so a menu or dialog of another program with the
  // same class is not taken.
  EnumThreadWindows(owner, &MatchClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

std::string LogPage(const std::string& body, const std::string& script) {
  // The first logged word replaces "ready" and later ones are appended: log('a') and log('b') lead
  // from "ready" to "a" to "a b".
  return "<html><head><title>ready</title><style>body{margin:0;background:#ddd;"
         "font:16px sans-serif} .box{position:absolute;left:0;width:300px;height:40px}"
         "</style></head><body>" +
         body +
         "<script>const log = (word) => document.title = (document.title === 'ready' ? '' : "
         "document.title + ' ') + word;" +
         script + "</script></body></html>";
}

// Packs the lParam of a key message: repeat count 1, the scan code from bit 16, the extended flag
// in bit 24, "was down" in bit 30 and "released" in bit 31. For scan code 0x1E a first press gives
// 0x001E0001 and the release 0xC01E0001.
LPARAM KeyLParam(unsigned scan_code, bool extended, bool repeat, bool up) {
  return 1 | (scan_code << 16) | (extended ? 1 << 24 : 0) | (repeat || up ? 1 << 30 : 0) |
         (up ? 1u << 31 : 0);
}

std::wstring DialogText(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

// `owner` is captured on the constructing thread, so the object must be created on the thread that
// will show the windows. `thread_` is declared last, so the flags exist before the thread reads
// them.
WindowAnswerer::WindowAnswerer(const wchar_t* window_class, std::function<void(HWND)> answer,
                               int count)
    : thread_([this, window_class, answer, count, owner = GetCurrentThreadId()] {
        int left = count;
        // Each window gets 1500 tries 10 ms apart, at least 15 seconds; the count starts over
        // after each answer.
        for (int attempt = 0; attempt < 1500 && !stop_; ++attempt) {
          if (HWND window = FindShown(owner, window_class)) {
            Sleep(100);  // let it finish opening
            // Before the answer: the page may react to its last key while this thread still
            // sleeps after sending it, and the test checks the page first.
            answered_ = true;
            answer(window);
            ++answers_;
            // After the last answer the thread ends at once. Before that it waits for the answered
            // window to go, or the next search would find the same one again.
            if (--left == 0) return;
            while (IsWindow(window) && !stop_) Sleep(10);
            attempt = 0;
          }
          Sleep(10);
        }
      }) {}

WindowAnswerer::~WindowAnswerer() {
  stop_ = true;
  thread_.join();
}

void ViewTestBase::SetUp() {
  EngineTest::SetUp();
  server_ = std::make_unique<TestHttpServer>(Routes());
}

void ViewTestBase::TearDown() {
  // The key state outlives the fixture, and a test that stopped early may have left a key held.
  HoldKeys({});
  EngineTest::TearDown();
}

void ViewTestBase::Open(const std::string& path) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url(path), {0, 0, 600, 400}));
  // A failed ASSERT leaves only this method; the calling test goes on unless it checks for a fatal
  // failure.
  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "ready"); }));
  ASSERT_TRUE(WaitForPaint(590, 390));
}

::testing::AssertionResult ViewTestBase::WaitForTitle(const std::string& part) {
  if (PumpUntil([&] { return client_->Has("title", part); })) return ::testing::AssertionSuccess();
  const auto titles = client_->EventsOfKind("title");
  return ::testing::AssertionFailure()
         << "the last title was \"" << (titles.empty() ? "" : titles.back().url) << '"';
}

LRESULT ViewTestBase::Send(UINT message, WPARAM wparam, LPARAM lparam) {
  return SendMessageW(BrowserWindow(), message, wparam, lparam);
}

void ViewTestBase::HoldKeys(std::initializer_list<int> keys) {
  BYTE state[256] = {};
  // The high bit marks a key as down. The whole table is replaced, so keys not listed are
  // released, and an empty list releases all.
  for (int key : keys) state[key] = 0x80;
  SetKeyboardState(state);
}

void ViewTestBase::PressKey(WPARAM key, unsigned scan_code, bool extended, bool repeat) {
  Send(WM_KEYDOWN, key, KeyLParam(scan_code, extended, repeat, false));
  Send(WM_KEYUP, key, KeyLParam(scan_code, extended, false, true));
}

void ViewTestBase::PressWithControl(WPARAM letter, unsigned scan_code) {
  HoldKeys({VK_CONTROL, VK_LCONTROL});
  PressKey(letter, scan_code);
  HoldKeys({});
}

bool ViewTestBase::WaitForCursorAt(int x, int y, const std::function<bool(HCURSOR)>& wanted) {
  ULONGLONG next_move = 0;
  return PumpUntil([&] {
    // The first move goes out at once, then one every 250 ms. WM_SETCURSOR is sent on each check,
    // as no real mouse is there to make the system send it.
    if (GetTickCount64() >= next_move) {
      Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
      next_move = GetTickCount64() + 250;
    }
    Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(BrowserWindow()),
         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return wanted(GetCursor());
  });
}

RECT ViewTestBase::MenuOpenedBy(const std::function<void()>& open) {
  RECT menu = {};
  std::atomic<bool> measured{false};
  // Declared after `menu` and `measured`, so its thread is joined before they go. The flag is set
  // only once the rectangle is filled. Escape is posted, not sent, for the menu's own loop to pick
  // up.
  WindowAnswerer close(L"#32768", [&](HWND popup) {
    GetWindowRect(popup, &menu);
    measured = true;
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  open();
  PumpUntil([&] { return measured.load(); });
  return menu;
}
