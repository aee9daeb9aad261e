// Pages that try to misuse the client handler, on the real browser: popups that would misuse the
// shell (with a mail program registered with the usual `"%1"` command, and what that program
// receives, argument by argument), and frames of other sites that would open the game.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "browser/shell_url.h"
#include "browser/simple_handler.h"
#include "recording_window.h"
#include "include/cef_browser.h"
#include "support/engine_test.h"
#include "window_test_support.h"

namespace {

// Each click on the page opens the next of `urls`, then titles the page "clicked <n>".
std::string PopupPerClickPage(const std::string& urls) {
  return "<html><body style='margin:0'><div style='position:absolute;inset:0;background:#0f0'>"
         "</div><script>const urls = [" +
         urls +
         "]; let next = 0; onclick = () => { window.open(urls[next++]); "
         "document.title = 'clicked ' + next; };</script></body></html>";
}

// A web address `length` characters long.
std::string UrlOfLength(size_t length) {
  const std::string head = "https://a.example/?q=";
  return head + std::string(length - head.size(), 'x');
}

std::map<std::string, TestResponse> HostilePages() {
  return {
      {"/mail-injection",
       {200, PopupPerClickPage(R"js('mailto:a@b.example" -attach "C:\\Users\\p\\Cookies',)js"
                               R"js('mailto:a@b.example?body=one two\tthree',)js"
                               R"js('mailto:\u00e4\u6e38@b.example?subject="x"%20y',)js"
                               R"js('mailto:a@b.example?body=%22 -x')js")}},
      {"/long-popups",
       {200, PopupPerClickPage("'" + UrlOfLength(kMaxShellUrlLength) + "', '" + UrlOfLength(1000) +
                               "', '" + UrlOfLength(2000) + "', '" + UrlOfLength(4000) + "'")}},
      // A variable of the test's environment, and one whose name begins with two hex digits.
      {"/variables",
       {200, PopupPerClickPage("'https://a.example/?u=%VELMORA_URL_RECORD%&d=%EDVELMORA_TEST%'")}},
      // A login page with a frame of another site (localhost against 127.0.0.1), an advert that
      // sends itself to a game address, and a frame of its own that does the same.
      {"/framed-login",
       {200,
        "<html><body style='margin:0'><div style='position:absolute;inset:0;background:#0f0'>"
        "</div><iframe id='ad'></iframe><iframe src='/own-frame'></iframe><script>ad.src = "
        "location.protocol + '//localhost:' + location.port + '/advert'</script></body></html>"}},
      {"/advert", {200, "<script>setTimeout(() => location = '/phish?client=2', 300)</script>"}},
      {"/own-frame", {200, "<script>setTimeout(() => location = '/game?client=3', 300)</script>"}},
      {"/phish?client=2", {200, "enter your password"}},
      {"/game?client=3", {200, "the game"}},
      {"/flood",
       {200,
        "<html><body style='margin:0'><div style='position:absolute;inset:0;"
        "background:#0f0'></div><script>"
        "window.open('http://127.0.0.1/on-load');"
        "setInterval(() => window.open('http://127.0.0.1/timer'), 20);"
        "</script></body></html>"}},
      {"/three-per-click",
       {200,
        "<html><body style='margin:0'><div style='position:absolute;inset:0;"
        "background:#0f0'></div><script>let click = 0; onclick = () => { click++; "
        "for (let i = 1; i <= 3; i++) window.open('http://127.0.0.1/click' + click + "
        "'-' + i); };</script></body></html>"}},
  };
}

std::mutex g_openedLock;
std::vector<std::wstring> g_opened;

class HostilePageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server_ = std::make_unique<TestHttpServer>(HostilePages());
  }
  void TearDown() override {
    EngineTest::TearDown();
    SimpleHandler::SetShellOpenForTesting(nullptr);
  }

  void Open(const std::string& path) {
    ASSERT_TRUE(StartEngine());
    CefWindowInfo info;
    info.SetAsChild(host_, {0, 0, 400, 300});
    CefBrowserSettings settings;
    ASSERT_TRUE(
        CefBrowserHost::CreateBrowser(info, handler_.get(), server_->Url(path), settings, nullptr));
    ASSERT_TRUE(WaitForPaint(200, 150));
  }

  static void RecordShellOpens() {
    g_opened.clear();
    SimpleHandler::SetShellOpenForTesting([](const std::wstring& url) {
      std::lock_guard lock(g_openedLock);
      g_opened.push_back(url);
    });
  }
  static std::vector<std::wstring> Opened() {
    std::lock_guard lock(g_openedLock);
    return g_opened;
  }

  CefRefPtr<SimpleHandler> handler_ = new SimpleHandler;
};

// The mail program of this Wine prefix, for the length of one test.
class RegisteredMailProgram {
 public:
  explicit RegisteredMailProgram(const std::wstring& command) {
    wchar_t old[1024] = {};
    DWORD size = sizeof(old);
    if (RegGetValueW(HKEY_CLASSES_ROOT, kKey, nullptr, RRF_RT_REG_SZ, nullptr, old, &size) ==
        ERROR_SUCCESS)
      old_command_ = old;
    Set(command);
  }
  ~RegisteredMailProgram() {
    if (old_command_) {
      Set(*old_command_);
    } else {
      RegDeleteKeyValueW(HKEY_CLASSES_ROOT, kKey, nullptr);
    }
  }

 private:
  static constexpr const wchar_t* kKey = L"mailto\\shell\\open\\command";
  static void Set(const std::wstring& command) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
    RegCloseKey(key);
  }
  std::optional<std::wstring> old_command_;
};

std::wstring WindowText(HWND window) {
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

// What the desktop's browser was asked to open: tools/url_recorder.sh, as the tests' Wine prefix
// has it, writes one line per call to the file the test's environment names (CMakeLists.txt).
std::filesystem::path BrowserRecord() {
  return std::filesystem::path(TestsFolder()) / "hostile-page-urls.log";
}

std::vector<std::string> RecordedUrls() {
  std::ifstream in(BrowserRecord());
  std::vector<std::string> urls;
  for (std::string line; std::getline(in, line);) urls.push_back(line.substr(line.find('\t') + 1));
  return urls;
}

// The recorder's calls, each the list of its arguments.
std::vector<std::vector<std::string>> RecordedCalls(const std::filesystem::path& record) {
  std::vector<std::vector<std::string>> calls(1);
  std::ifstream in(record, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line == "--") {
      calls.emplace_back();
    } else {
      calls.back().push_back(line);
    }
  }
  calls.pop_back();
  return calls;
}

TEST_F(HostilePageTest, AMailCommandWithQuotedPercentOneGetsEachUrlAsOneArgument) {
  const std::filesystem::path record = std::filesystem::path(TestsFolder()) /
                                       ("argv-" + std::to_string(GetCurrentProcessId()) + ".log");
  std::filesystem::remove(record);
  SetEnvironmentVariableW(L"VELMORA_ARGV_RECORD", record.c_str());
  RegisteredMailProgram mail(
      L"\"" + (std::filesystem::path(TestsFolder()) / L"argv_recorder.exe").wstring() +
      L"\" -compose \"%1\"");
  Open("/mail-injection");
  const std::vector<std::vector<std::string>> expected = {
      {"-compose", "mailto:a@b.example%22%20-attach%20%22C:%5CUsers%5Cp%5CCookies"},
      // The browser itself drops tabs and line breaks from URLs.
      {"-compose", "mailto:a@b.example?body=one%20twothree"},
      {"-compose", "mailto:%C3%A4%E6%B8%B8@b.example?subject=%22x%22%20y"},
      {"-compose", "mailto:a@b.example?body=%22%20-x"},
  };
  for (size_t click = 1; click <= expected.size(); ++click) {
    if (click > 1) Pump(1000);  // within the popup budget
    Click(200, 150);
    // The shell starts the program on a thread of its own; one call at a time keeps the order.
    ASSERT_TRUE(PumpUntil([&] { return RecordedCalls(record).size() == click; }))
        << click << ": " << testing::PrintToString(RecordedCalls(record));
  }
  EXPECT_EQ(RecordedCalls(record), expected);
  std::filesystem::remove(record);
}

// The shell under Wine overruns its own buffers on longer addresses, taking the thread that called
// it or the whole program with it.
TEST_F(HostilePageTest, AddressesLongerThanTheShellTakesStopHereAndTheEngineGoesOn) {
  std::filesystem::remove(BrowserRecord());
  Open("/long-popups");
  for (int click = 1; click <= 4; ++click) {
    if (click > 1) Pump(1000);  // within the popup budget
    Click(200, 150);
    // The page's title after its popup: the engine's thread still answers.
    const std::wstring title = L"clicked " + std::to_wstring(click);
    ASSERT_TRUE(PumpUntil([&] { return WindowText(BrowserWindow()) == title; })) << title;
  }
  ASSERT_TRUE(PumpUntil([&] { return !RecordedUrls().empty(); }));
  Pump(1000);
  EXPECT_EQ(RecordedUrls(), std::vector<std::string>{UrlOfLength(kMaxShellUrlLength)});
  handler_->CloseAllBrowsers(true);
  EXPECT_TRUE(PumpUntil([&] { return !handler_->GetFirstBrowser() && !BrowserWindow(); }));
}

// The shell expands `%NAME%` in what it opens, whatever it is asked.
TEST_F(HostilePageTest, VariablesInAnAddressReachTheBrowserUnexpanded) {
  std::filesystem::remove(BrowserRecord());
  SetEnvironmentVariableW(L"EDVELMORA_TEST", L"secret");
  Open("/variables");
  Click(200, 150);
  ASSERT_TRUE(PumpUntil([&] { return !RecordedUrls().empty(); }));
  // The escape the browser's launcher reads back (%56 is "V") is the address's own.
  EXPECT_EQ(RecordedUrls(),
            std::vector<std::string>{"https://a.example/"
                                     "?u=%25VELMORA_URL_RECORD%25&d=%EDVELMORA_TEST%25"});
}

TEST_F(HostilePageTest, AFrameOfAnotherSiteThatGoesToAGameAddressOpensNoGame) {
  RecordingWindowForTesting loginWindow;
  g_hMainWnd = loginWindow.Handle();
  Open("/framed-login");
  // The frame of the page's own site enters (and the login browser loads no game address);
  // the advert's address is its own business, and loads.
  ASSERT_TRUE(PumpUntil([&] {
    return server_->WasRequested("/phish?client=2") && !loginWindow.EnterGameUrls().empty();
  }));
  Pump(500);
  g_hMainWnd = nullptr;
  EXPECT_EQ(loginWindow.EnterGameUrls(),
            std::vector<std::wstring>{CefString(server_->Url("/game?client=3")).ToWString()});
}

TEST_F(HostilePageTest, WithoutAClickNothingReachesTheShellHoweverOftenThePageTries) {
  RecordShellOpens();
  Open("/flood");
  Pump(3000);  // about 150 tries
  EXPECT_EQ(Opened(), std::vector<std::wstring>{});
}

TEST_F(HostilePageTest, EachClickOpensOnePopupAndAQuickRunOfClicksOnlyTheBurst) {
  RecordShellOpens();
  Open("/three-per-click");
  for (int click = 0; click < 6; ++click) {
    Click(200, 150);
    Pump(100);
  }
  Pump(2000);
  // Six clicks within well under a second; the budget then lets one more through each second.
  const std::vector<std::wstring> opened = Opened();
  ASSERT_GE(opened.size(), 3u);
  EXPECT_EQ(std::vector<std::wstring>(opened.begin(), opened.begin() + 3),
            (std::vector<std::wstring>{L"http://127.0.0.1/click1-1", L"http://127.0.0.1/click2-1",
                                       L"http://127.0.0.1/click3-1"}));
  EXPECT_LE(opened.size(), 4u) << "at most one back in the time the clicks take";
}

}  // namespace
