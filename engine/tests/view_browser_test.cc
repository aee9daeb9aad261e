// The browser's child window as a player uses it, on the real browser:
// window messages in, the page's reaction (reported through its title) out.
#include <windows.h>
#include <imm.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "base/dpi.h"
#include "core/hang_watch.h"
#include "include/cef_browser.h"
#include "support/engine_test.h"
#include "support/view_test.h"
#include "view/browser_window.h"
#include "view/clipboard.h"
#include "view/loading_indicator.h"
#include "view/page_dialog.h"
#include "window_test_support.h"

using engine::ReadClipboardText;
using engine::WriteClipboardText;

namespace {

// Pages by the path they are asked for under. Each script reports what reached it through log(),
// and the tests wait for a title that holds those entries in order with a space between them. A
// changed log format or page layout therefore has to be matched in the expected titles and click
// positions below.
std::map<std::string, TestResponse> ViewPages() {
  return {
      {"/mouse",
       {200, LogPage("<div style='position:absolute;inset:0'></div>",
                     "for (const type of ['mousedown', 'mouseup', 'dblclick']) "
                     "addEventListener(type, e => log(type + ':' + e.button + ':' + e.detail));"
                     "addEventListener('contextmenu', e => e.preventDefault());")}},
      {"/drag",
       {200, LogPage("<div style='position:absolute;inset:0'></div>",
                     "let down = false;"
                     "addEventListener('mousedown', () => down = true);"
                     "addEventListener('mousemove', e => { if (down && e.buttons === 1 && "
                     "e.clientY > 350) { down = false; log('dragged'); } });"
                     "addEventListener('mouseup', e => log('up:' + e.clientX + ',' + "
                     "e.clientY));")}},
      {"/wheel",
       {200, LogPage("<div style='height:5000px;width:5000px'></div>",
                     "addEventListener('scroll', () => log('scroll:' + scrollX + ',' + "
                     "scrollY));")}},
      {"/keys",
       {200, LogPage("<input id='field' class='box' style='top:0'>",
                     "field.focus(); addEventListener('keydown', e => { e.preventDefault(); "
                     "log(encodeURIComponent(e.key) + '|' + e.code + '|' + e.keyCode + '|' + "
                     "(e.ctrlKey ? 'C' : '') "
                     "+ (e.shiftKey ? 'S' : '') + (e.altKey ? 'A' : '') + (e.repeat ? 'R' : '') + "
                     "'|' + e.location); });")}},
      {"/editing",
       {200, LogPage("<input id='first' class='box' style='top:0'>"
                     "<input id='second' class='box' style='top:50px'>",
                     "first.oninput = () => log('first=' + first.value);"
                     "second.onfocus = () => log('second-focused');"
                     "second.oninput = () => log('second=' + second.value);"
                     "second.onpaste = () => log('paste-event');")}},
      {"/cursor",
       {200, LogPage("<a href='/nowhere' class='box' style='top:0;display:block'>link</a>"
                     "<input class='box' style='top:50px'>"
                     "<div class='box' style='top:100px;cursor:move'></div>"
                     "<div class='box' style='top:150px;cursor:url(none.cur),wait'></div>")}},
      {"/select",
       {200, LogPage("<select id='pick' class='box' style='top:0'><option>a</option>"
                     "<option>b</option><option>c</option></select>",
                     "pick.onchange = () => log('changed:' + pick.value);")}},
      {"/dialogs",
       {200, LogPage("<div class='box' style='top:0' onclick=\"alert('hello player'); "
                     "log('alerted')\"></div>"
                     "<div class='box' style='top:50px' onclick=\"log('confirm:' + "
                     "confirm('sure?'))\"></div>"
                     "<div class='box' style='top:100px' onclick=\"log('prompt:' + "
                     "prompt('name?', 'nobody'))\"></div>")}},
      {"/alert-loop",
       {200, LogPage("<div class='box' style='top:0' onclick=\"for (let i = 1; i <= 50; i++) "
                     "alert('round ' + i); log('done')\"></div>")}},
      {"/file",
       {200, LogPage("<input id='upload' type='file' class='box' style='top:0'>",
                     "upload.onchange = () => upload.files[0].text().then(text => "
                     "log('file:' + upload.files[0].name + ':' + text));")}},
      {"/audio",
       {200, LogPage("<div style='position:absolute;inset:0'></div>",
                     "onclick = () => { const context = new AudioContext(); const tone = "
                     "context.createOscillator(); tone.connect(context.destination); "
                     "tone.start(); setTimeout(() => log('audio:' + context.state + ':' + "
                     "(context.currentTime > 0)), 500); };")}},
      // A red box at CSS (100, 100)-(300, 150) that tells how a click on it reached the page.
      {"/scaled",
       {200, LogPage("<div id='box' style='position:absolute;left:100px;top:100px;width:200px;"
                     "height:50px;background:#f00'></div>",
                     "box.onclick = (e) => log('box:' + Math.round(e.clientX) + ',' + "
                     "Math.round(e.clientY) + ' dpr:' + devicePixelRatio + ' width:' + "
                     "innerWidth + ' screen:' + screen.width + 'x' + screen.height);")}},
      // Never white, so that a painted frame is told from none; ticks on in its title.
      {"/animated",
       {200,
        "<html><head><title>ready</title></head><body style='margin:0'>"
        "<script>let frame = 0, tick = 0;"
        "const draw = () => { document.body.style.background = "
        "`rgb(${frame++ % 200}, 40, 40)`; requestAnimationFrame(draw); }; draw();"
        "setInterval(() => document.title = `ready:${++tick}:${document.visibilityState}`, 200);"
        "</script></body></html>"}},
  };
}

// An exact match with either colour of the loading indicator. The tests use it on single pixels to
// tell the indicator from a page's frame, so a page they probe this way must not be painted in
// these two colours.
bool IsSweep(COLORREF pixel) {
  return pixel == engine::kSweepTrackColour || pixel == engine::kSweepSegmentColour;
}

class ViewTest : public ViewTestBase {
 protected:
  // Hands the pages above to the fixture's server. ScaledViewTest inherits it and so opens the
  // same paths.
  std::map<std::string, TestResponse> Routes() const override { return ViewPages(); }
};

// The page logs type, button and click count. DOM buttons are 0 for left, 1 for middle and 2 for
// right, so the right click is logged as "mousedown:2:1" and the middle one as "mousedown:1:1".
// The page cancels contextmenu, so the right click leaves no menu open in the way of the middle
// one.
TEST_F(ViewTest, ButtonsClicksAndDoubleClicksReachThePageAsTheBrowserCountsThem) {
  Open("/mouse");
  const LPARAM at = MAKELPARAM(100, 100);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
  Send(WM_LBUTTONUP, 0, at);
  // Windows sends this message in place of the second WM_LBUTTONDOWN. The page still has to see a
  // mousedown, now with a click count of 2, and the dblclick after the release.
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  Send(WM_LBUTTONUP, 0, at);
  Send(WM_RBUTTONDOWN, MK_RBUTTON, at);
  Send(WM_RBUTTONUP, 0, at);
  Send(WM_MBUTTONDOWN, MK_MBUTTON, at);
  Send(WM_MBUTTONUP, 0, at);
  EXPECT_TRUE(
      WaitForTitle("mousedown:0:1 mouseup:0:1 mousedown:0:2 mouseup:0:2 dblclick:0:2 "
                   "mousedown:2:1 mouseup:2:1 mousedown:1:1 mouseup:1:1"));
}

TEST_F(ViewTest, DragKeepsTheMouseOutsideTheWindowUntilTheButtonIsReleased) {
  Open("/drag");
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  // The press takes the capture. Without it Windows would send the moves beyond the window's edge
  // to whatever window lies there, and the page would never learn of the release.
  EXPECT_EQ(GetCapture(), BrowserWindow());
  // At y = 380 this is past the 350 the page waits for. The page then clears its own flag, so the
  // next move logs nothing and "dragged" appears once.
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 380));
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-30, 450));  // below and left of the window
  Send(WM_LBUTTONUP, 0, MAKELPARAM(-30, 450));
  EXPECT_EQ(GetCapture(), nullptr);
  // The coordinates have to be read back as signed 16-bit values: -30 is packed as 65506, which is
  // what the page would get from an unsigned read.
  EXPECT_TRUE(WaitForTitle("dragged up:-30,450"));
}

TEST_F(ViewTest, WheelScrollsAsManyLinesAsTheSystemSaysOrAPage) {
  Open("/wheel");
  // Windows' usual setting, kept if the query below fails.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // Wheel messages carry screen coordinates, unlike the button and move messages, so the point in
  // the window is converted first.
  POINT screen = {100, 100};
  ClientToScreen(BrowserWindow(), &screen);
  const LPARAM at = MAKELPARAM(screen.x, screen.y);
  // Toward the player scrolls down: 100/3 pixels a line.
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), at);
  // Multiplied before dividing, so that the fraction is cut only once: 3 lines give 300 / 3 = 100
  // pixels, where 3 times a rounded 33 would give 99.
  const int down = static_cast<int>(lines * 100 / 3);
  EXPECT_TRUE(WaitForTitle("scroll:0," + std::to_string(down))) << lines << " lines";
  // A positive horizontal delta scrolls right, while a positive vertical one scrolls up. One notch
  // is 100 pixels here whatever the line setting, and the vertical position must stay where the
  // first wheel message left it.
  Send(WM_MOUSEHWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at);
  EXPECT_TRUE(WaitForTitle("scroll:100," + std::to_string(down)));
}

// The cases run on one page and are checked together at the end, so a lost, doubled or reordered
// key shows up as well as a wrong one. The page cancels each keydown, which keeps keys such as
// Enter or Ctrl+S from doing anything else.
TEST_F(ViewTest, KeysReachThePageWithTheirDomKeyCodeAndModifiers) {
  Open("/keys");
  const struct {
    // Modifiers are listed twice, as the general key and as its left or right one, since Windows
    // keeps a separate state for each.
    std::initializer_list<int> held;
    WPARAM key;
    unsigned scan_code;
    // Tells apart keys that share a virtual key and a scan code: Return with 0x1C is "Enter" at
    // location 0, and with this flag it is "NumpadEnter" at location 3.
    bool extended;
    bool repeat;
    // Key, code, keyCode, modifiers and location. The modifiers are C, S, A and R for Ctrl, Shift,
    // Alt and repeat. The key is percent-encoded, so the space bar logs "%20" and cannot be
    // mistaken for the space between two entries.
    std::string logged;
  } cases[] = {
      {{}, 'A', 0x1E, false, false, "a|KeyA|65||0"},
      {{VK_SHIFT, VK_LSHIFT}, 'A', 0x1E, false, false, "A|KeyA|65|S|0"},
      {{VK_CONTROL, VK_LCONTROL}, 'S', 0x1F, false, false, "s|KeyS|83|C|0"},
      {{}, '7', 0x08, false, true, "7|Digit7|55|R|0"},
      {{}, VK_RETURN, 0x1C, false, false, "Enter|Enter|13||0"},
      {{}, VK_RETURN, 0x1C, true, false, "Enter|NumpadEnter|13||3"},
      {{}, VK_LEFT, 0x4B, true, false, "ArrowLeft|ArrowLeft|37||0"},
      {{}, VK_F2, 0x3C, false, false, "F2|F2|113||0"},
      {{}, VK_ESCAPE, 0x01, false, false, "Escape|Escape|27||0"},
      {{VK_CONTROL, VK_RCONTROL}, VK_CONTROL, 0x1D, true, false, "Control|ControlRight|17|C|2"},
      {{}, VK_SPACE, 0x39, false, false, "%20|Space|32||0"},
  };
  std::string expected;
  for (const auto& c : cases) {
    // Set anew for each case, so that Shift from one case does not turn up in the next.
    HoldKeys(c.held);
    PressKey(c.key, c.scan_code, c.extended, c.repeat);
    expected += (expected.empty() ? "" : " ") + c.logged;
  }
  // Nothing stays held once the cases are through, whether or not the title comes out right.
  HoldKeys({});
  EXPECT_TRUE(WaitForTitle(expected));
}

TEST_F(ViewTest, TypingSelectAllUndoAndTabWorkInTheFields) {
  Open("/editing");
  // The first field starts at the top of the page and the second at y = 50, so a click at y = 20
  // lands in the first and one at y = 70 in the second.
  Click(100, 20);
  Type(L"hello");
  ASSERT_TRUE(WaitForTitle("first=hello"));
  // With the whole text selected, the X typed next replaces it. If the shortcut did not reach the
  // field, the value would keep "hello" beside the X.
  PressWithControl('A', 0x1E);
  Type(L"X");
  ASSERT_TRUE(WaitForTitle("first=X"));
  // One undo has to bring back the replaced text, not just take the X away.
  PressWithControl('Z', 0x2C);
  ASSERT_TRUE(WaitForTitle("first=hello"));
  // No click here: only Tab can move the focus to the second field, and the typing that follows
  // depends on it.
  PressKey(VK_TAB, 0x0F);
  EXPECT_TRUE(WaitForTitle("second-focused"));
  Type(L"\U0001F600");  // two WM_CHARs, one character
  // The title is compared as UTF-8, in which U+1F600 is these four bytes. Two halves passed on
  // separately would not form this sequence.
  EXPECT_TRUE(WaitForTitle("second=\xF0\x9F\x98\x80"));
}

TEST_F(ViewTest, CopyAndPasteGoThroughTheWindowsClipboard) {
  Open("/editing");
  Click(100, 20);
  Type(L"copy me");
  ASSERT_TRUE(WaitForTitle("first=copy me"));
  // Puts something else on the clipboard first, so that "copy me" found there afterwards can only
  // come from the page's copy and not from an earlier run.
  ASSERT_TRUE(WriteClipboardText(host_, L"stale"));
  PressWithControl('A', 0x1E);
  PressWithControl('C', 0x2E);
  // Polled, because the key press only starts the copy; the text arrives on the clipboard some
  // time after PressWithControl returns.
  EXPECT_TRUE(PumpUntil([&] { return ReadClipboardText(host_) == L"copy me"; }));

  ASSERT_TRUE(WriteClipboardText(host_, L"\u7C98\u8D34 line1\r\nline2"));
  Click(100, 70);
  ASSERT_TRUE(WaitForTitle("second-focused"));
  // The page must see a real paste event followed by the input, so both entries are expected, in
  // that order. The Chinese characters show that the text crosses over as Unicode.
  PressWithControl('V', 0x2F);
  // A single-line field turns the line break into a space, as in any browser.
  EXPECT_TRUE(WaitForTitle("paste-event second=\xE7\xB2\x98\xE8\xB4\xB4 line1 line2"));
}

TEST_F(ViewTest, ImeCommitInsertsTheComposedChineseText) {
  Open("/editing");
  Click(100, 20);
  // The composition belongs to the window with the keyboard focus, and the focus may arrive only
  // after Click has returned.
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == BrowserWindow(); }));
  HIMC context = ImmGetContext(BrowserWindow());
  ASSERT_NE(context, nullptr);
  const std::wstring text = L"\u4E2D\u6587";
  // The call below takes its length in bytes although the text is wide: two characters of two
  // bytes each make 4.
  const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  ASSERT_TRUE(ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(text.c_str()),
                                       bytes, nullptr, 0));
  // Ends the composition as if the player had accepted it, which turns the composed string into
  // the result the page receives. Until then it is only a pending composition.
  ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
  // Each ImmGetContext needs its release, and the composition is finished by now.
  ImmReleaseContext(BrowserWindow(), context);
  EXPECT_TRUE(WaitForTitle("first=\xE4\xB8\xAD\xE6\x96\x87"));
}

TEST_F(ViewTest, TheCursorFollowsWhatIsUnderTheMouse) {
  Open("/cursor");
  const struct {
    // Each y falls inside one of the page's boxes, which start at 0, 50, 100 and 150. At 300 there
    // is only the bare page.
    int y;
    LPCWSTR cursor;
    const char* over;
  } cases[] = {
      {20, IDC_HAND, "a link"},          {70, IDC_IBEAM, "a text field"},
      {120, IDC_SIZEALL, "cursor:move"}, {170, IDC_WAIT, "an image cursor falling back to wait"},
      {300, IDC_ARROW, "the page"},
  };
  for (const auto& c : cases) {
    // System cursors loaded without a module are shared, so the same name gives the same handle.
    // That makes comparing handles enough, and they must not be destroyed.
    HCURSOR expected = LoadCursorW(nullptr, c.cursor);
    EXPECT_TRUE(WaitForCursorAt(100, c.y, [&](HCURSOR shown) { return shown == expected; }))
        << c.over;
  }
}

TEST_F(ViewTest, SelectOpensANativeDropdownAndTheChoiceChangesTheField) {
  Open("/select");
  // The class of Windows' own popup menus. The answerer is in place before the click, because an
  // open menu runs its own message loop until something is chosen.
  WindowAnswerer choose(L"#32768", [](HWND menu) {
    // The menu opens with nothing highlighted, so three Downs go to a, b and then c, and Return
    // takes c. The pauses let the menu handle one key before the next.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) {
      PostMessageW(menu, WM_KEYDOWN, key, 0);
      Sleep(50);
    }
  });
  Click(100, 20);
  EXPECT_TRUE(WaitForTitle("changed:c"));
  // Tells a choice made in the native menu from a change that came about some other way.
  EXPECT_TRUE(choose.answered());
}

TEST_F(ViewTest, AlertConfirmAndPromptAreNativeDialogsThatAnswerThePage) {
  Open("/dialogs");
  const HWND top_level = host_;
  std::wstring alert_text;
  HWND alert_owner = nullptr;
  {
    // The class of standard Windows dialogs. The text and the owner are read before OK is posted,
    // while the dialog still exists.
    WindowAnswerer answer(L"#32770", [&](HWND dialog) {
      alert_text = DialogText(dialog, engine::kPageDialogMessageId);
      alert_owner = GetWindow(dialog, GW_OWNER);
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Click(100, 20);
    ASSERT_TRUE(WaitForTitle("alerted"));
  }
  EXPECT_EQ(alert_text, L"hello player");
  // The owner has to be the top-level window and not the page's child window, so that the dialog
  // stays above the whole window.
  EXPECT_EQ(alert_owner, top_level);
  for (const auto& [button, logged] :
       {std::pair{IDCANCEL, "confirm:false"}, std::pair{IDOK, "confirm:true"}}) {
    // A new answerer for each button, gone at the end of the pass, so that the next dialog meets
    // only its own. The capture copies the structured binding into an ordinary variable for the
    // callback.
    WindowAnswerer answer(
        L"#32770", [button = button](HWND dialog) { PostMessageW(dialog, WM_COMMAND, button, 0); });
    Click(100, 70);
    ASSERT_TRUE(WaitForTitle(logged));
  }
  std::wstring default_text;
  {
    WindowAnswerer answer(L"#32770", [&](HWND dialog) {
      // Read before the next line overwrites it. The answer typed in differs from the default, so
      // the title shows which of the two reached the page.
      default_text = DialogText(dialog, engine::kPageDialogTextId);
      SetDlgItemTextW(dialog, engine::kPageDialogTextId, L"player one");
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Click(100, 120);
    ASSERT_TRUE(WaitForTitle("prompt:player one"));
  }
  EXPECT_EQ(default_text, L"nobody");
}

TEST_F(ViewTest, APageThatWaitsOnItsDialogIsNotTakenForHung) {
  // The process id in the name keeps test runs going on side by side from writing to the same log.
  const std::filesystem::path log =
      std::filesystem::path(TestsFolder()) /
      ("dialog-wait-" + std::to_string(GetCurrentProcessId()) + ".log");
  std::filesystem::remove(log);
  // Set before the page is opened, so that everything from the start goes to this log, and cleared
  // again before the log is read.
  SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", log.c_str());
  Open("/dialogs");
  {
    WindowAnswerer answer(L"#32770", [](HWND dialog) {
      // Keeps the dialog open two seconds past the watch's patience and turns seconds into
      // milliseconds: a patience of 10 s would make it 12000. Anything shorter would prove
      // nothing, as even a real hang would not be reported yet.
      Sleep(static_cast<DWORD>((engine::HangWatch::kPatience + std::chrono::seconds(2)).count() *
                               1000));
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Click(100, 20);
    ASSERT_TRUE(WaitForTitle("alerted"));
  }
  SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", nullptr);
  std::ifstream in(log);
  const std::string logged{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(logged.find("has not answered"), std::string::npos) << logged;
  // Windows does not delete a file that is still open this way, so the stream is closed first.
  in.close();
  std::filesystem::remove(log);
}

TEST_F(ViewTest, ClosingTheWindowDuringADialogLoopDismissesItAndClosesTheBrowser) {
  Open("/alert-loop");
  const HWND page_window = BrowserWindow();
  // Both start as the opposite of what is expected, so a callback that never ran fails the checks
  // below.
  bool window_enabled = false, page_enabled = true;
  {
    WindowAnswerer answer(L"#32770", [&](HWND) {
      window_enabled = IsWindowEnabled(host_);
      page_enabled = IsWindowEnabled(page_window);
      // Posted, so the callback does not wait for the close to finish. No button of the dialog is
      // pressed: closing the window has to end both the dialog and the rest of the 50 rounds.
      PostMessageW(host_, WM_CLOSE, 0, 0);  // as the window's close box would
    });
    Click(100, 20);
    ASSERT_TRUE(PumpUntil([&] { return client_->Has("closed", ""); }));
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_TRUE(window_enabled) << "the window around the page can still be closed";
  EXPECT_FALSE(page_enabled) << "the page itself waits for the dialog";
  EXPECT_FALSE(IsWindow(host_));
  // The window is already destroyed, so the fixture must not keep its handle.
  host_ = nullptr;
}

// The page asks for 50 alerts. The first two come without the check box and the third offers it.
// Once it is ticked, rounds 4 to 50 pass without a dialog and the script gets to log('done').
TEST_F(ViewTest, AfterAFewDialogsInARowThePageCanBeStoppedFromShowingMore) {
  Open("/alert-loop");
  std::vector<std::wstring> shown;
  std::vector<bool> offered;
  {
    WindowAnswerer answer(
        L"#32770",
        [&](HWND dialog) {
          shown.push_back(DialogText(dialog, engine::kPageDialogMessageId));
          // Null when the dialog has no such control, which is how the test learns whether the
          // choice was offered.
          const HWND stop = GetDlgItem(dialog, engine::kPageDialogStopId);
          offered.push_back(stop != nullptr);
          // Sent and not posted, so the box is ticked before the dialog gets to the OK posted
          // below.
          if (stop) SendMessageW(stop, BM_SETCHECK, BST_CHECKED, 0);
          PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        },
        3);
    Click(100, 20);
    ASSERT_TRUE(WaitForTitle("done")) << "the rest of the loop ran without dialogs";
  }
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"round 1", L"round 2", L"round 3"}));
  EXPECT_EQ(offered, (std::vector<bool>{false, false, true}));
}

TEST_F(ViewTest, ADialogsOwnCloseBoxAnswersTheDialogAndLeavesTheWindowOpen) {
  Open("/alert-loop");
  {
    // Alt+F4 in a dialog closes the window around the page; its close box does not.
    WindowAnswerer answer(
        L"#32770",
        [](HWND dialog) {
          if (const HWND stop = GetDlgItem(dialog, engine::kPageDialogStopId))
            SendMessageW(stop, BM_SETCHECK, BST_CHECKED, 0);
          // What a click on the close box in the title bar sends. The first two rounds are just
          // dismissed, and on the third the ticked box ends the series as well.
          PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        },
        3);
    Click(100, 20);
    ASSERT_TRUE(WaitForTitle("done"));
  }
  EXPECT_TRUE(IsWindow(host_));
}

TEST_F(ViewTest, FileInputOpensTheOpenDialogAndThePageReadsTheChosenFile) {
  wchar_t temp[MAX_PATH] = {};
  // The path comes back with a backslash at its end, so the file name can be added directly.
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"velmora-upload.txt";
  // A temporary stream: it is closed at the end of this statement, so the text is on disk before
  // the dialog opens.
  std::ofstream(std::filesystem::path(path)) << "uploaded";
  Open("/file");
  WindowAnswerer choose(L"#32770", [&](HWND dialog) {
    // The file name box of the open dialog (cmb13, or edt1 in old-style ones).
    if (!SetDlgItemTextW(dialog, 0x47C, path.c_str())) SetDlgItemTextW(dialog, 0x480, path.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Click(100, 20);
  // The page sees the bare file name, never the folder, and the text after it shows that the page
  // could read the contents too.
  EXPECT_TRUE(WaitForTitle("file:velmora-upload.txt:uploaded"));
  DeleteFileW(path.c_str());
}

TEST_F(ViewTest, ThePagesSoundPlays) {
  Open("/audio");
  // Browsers hold audio back until the player has acted on the page, so the sound is started from
  // a click. Half a second later the context must be running with its clock past zero.
  Click(100, 100);
  EXPECT_TRUE(WaitForTitle("audio:running:true"));
}

TEST_F(ViewTest, UncoveredWindowRepaintsTheLastFrameAtOnce) {
  Open("/mouse");
  const COLORREF painted = PixelAt(300, 200);
  // A second reading makes sure that the page stands still; otherwise a difference further down
  // would say nothing about the repaint.
  ASSERT_EQ(painted, PixelAt(300, 200));
  // No pumping in between: the frame comes from the window, not the browser.
  InvalidateRect(BrowserWindow(), nullptr, TRUE);
  // Sends WM_PAINT straight to the window procedure, so the painting is over when the call returns
  // and the pixel can be read without pumping.
  UpdateWindow(BrowserWindow());
  EXPECT_EQ(PixelAt(300, 200), painted);
}

TEST_F(ViewTest, TheSweepShowsUntilTheFirstFrameAndGoesOnceThePageHasLoaded) {
  ASSERT_TRUE(StartEngine());
  // The browser is created directly here, so that the pixel can be read before the test has waited
  // for any frame.
  ASSERT_TRUE(CreateBrowser(server_->Url("/mouse"), {0, 0, 600, 400}));
  // The middle of the window, on the sweep's track.
  EXPECT_TRUE(IsSweep(PixelAt(300, 200)));
  // A point near the far corner of the 600 by 400 window, so that a frame covering all of it has
  // arrived before the middle is checked.
  ASSERT_TRUE(WaitForPaint(590, 390));
  EXPECT_FALSE(IsSweep(PixelAt(300, 200)));
  // The first frame may come before loading ends. The sweep in the middle goes with that frame,
  // while the bar along the top may stay until the load is over.
  ASSERT_TRUE(PumpUntil([&] { return !client_->browser()->IsLoading(); }));
  EXPECT_TRUE(PumpUntil([&] { return !IsSweep(PixelAt(300, 1)); })) << "the bar along the top";
}

// Hidden, the page runs on as in a browser the player has minimised: it knows it is hidden, so
// it draws nothing and its timers keep a hidden page's pace.
TEST_F(ViewTest, WhileHiddenNoFrameComesThePageRunsOnHiddenAndShowingBringsAFreshFrame) {
  Open("/animated");
  const HWND child = BrowserWindow();
  CefRefPtr<CefBrowserHost> host = client_->browser()->GetHost();
  host->WasHidden(true);
  Pump(500);  // frames already on their way
  const uint64_t received = engine::TakeViewStats(child)->frames_received;
  // The page sets a new title on every tick of its timer, so the number of title events shows
  // whether its scripts still run.
  const size_t ticks = client_->EventsOfKind("title").size();
  ASSERT_TRUE(PumpUntil([&] { return client_->EventsOfKind("title").size() >= ticks + 2; }))
      << "the page stopped";
  EXPECT_TRUE(client_->EventsOfKind("title").back().url.ends_with(":hidden"))
      << client_->EventsOfKind("title").back().url;
  // Compared only after two more ticks, so the page had time in which it could have drawn.
  EXPECT_EQ(engine::TakeViewStats(child)->frames_received, received);
  EXPECT_TRUE(IsSweep(PixelAt(300, 200))) << "the frame from before hiding is still shown";

  host->WasHidden(false);
  EXPECT_TRUE(PumpUntil([&] { return !IsSweep(PixelAt(300, 200)); }));
  EXPECT_GT(engine::TakeViewStats(child)->frames_received, received);
  // Waits for the next tick, since the last title may still be one from before the page was shown.
  EXPECT_TRUE(
      PumpUntil([&] { return client_->EventsOfKind("title").back().url.ends_with(":visible"); }));
}

// Nothing on this page moves, so no change of its own would bring a new frame. Being shown again
// has to do it, or the sweep would stay.
TEST_F(ViewTest, AStillPageShownAgainIsPaintedAgain) {
  Open("/mouse");
  CefRefPtr<CefBrowserHost> host = client_->browser()->GetHost();
  const COLORREF page = PixelAt(300, 200);
  host->WasHidden(true);
  ASSERT_TRUE(PumpUntil([&] { return IsSweep(PixelAt(300, 200)); }));
  host->WasHidden(false);
  EXPECT_TRUE(PumpUntil([&] { return PixelAt(300, 200) == page; }));
}

}  // namespace

// At the screen's DPI, as a browser on that screen draws a page: the DPI runs of these tests
// (engine_view_tests_at_144_dpi and _192_) start them on screens at 150 and 200 %.
class ScaledViewTest : public ViewTest {
 protected:
  // The base comes first, as it makes the window whose DPI is read. A fatal failure here keeps the
  // test body from running, so no test measures pixels at the wrong scale.
  void SetUp() override {
    ViewTest::SetUp();
    dpi_ = velmora::WindowDpi(host_);
    ASSERT_EQ(dpi_, TestRunDpi()) << "the test run's Wine prefix is at another DPI";
    SetWindowPos(host_, nullptr, 0, 0, Px(500), Px(400), SWP_NOMOVE | SWP_NOZORDER);
  }
  // A CSS length in the window's pixels.
  int Px(int css) const { return velmora::ScaleToDpi(css, dpi_); }
  void OpenScaled(const std::string& path) {
    ASSERT_TRUE(StartEngine());
    ASSERT_TRUE(CreateBrowser(server_->Url(path), {0, 0, Px(400), Px(300)}));
    ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "ready"); }));
    ASSERT_TRUE(WaitForPaint(Px(390), Px(290)));
  }
  // Pure red is (255, 0, 0). The limits leave room for the slight colour shifts of JPEG, while
  // white fails on green and blue.
  static bool IsRed(COLORREF pixel) {
    return GetRValue(pixel) > 200 && GetGValue(pixel) < 60 && GetBValue(pixel) < 60;
  }

  UINT dpi_ = velmora::kBaseDpi;
};

TEST_F(ScaledViewTest, ThePageIsDrawnAtTheScreensScaleAndAClickLandsOnWhatThePlayerPointsAt) {
  OpenScaled("/scaled");
  // Frames at the window's own pixels, shown one to one: the box's edges are where its CSS pixels
  // put them at this scale, sharp to a pixel or two of JPEG.
  EXPECT_TRUE(PumpUntil([&] { return IsRed(PixelAt(Px(100) + 2, Px(125))); }));
  // At 150 % the box covers x from 150 to 450 and y from 150 to 225. The probes at 152 and 447
  // must be red, and those at 147 and 452, and at y = 227, must not.
  EXPECT_FALSE(IsRed(PixelAt(Px(100) - 3, Px(125))));
  EXPECT_TRUE(IsRed(PixelAt(Px(300) - 3, Px(125))));
  EXPECT_FALSE(IsRed(PixelAt(Px(300) + 2, Px(125))));
  EXPECT_FALSE(IsRed(PixelAt(Px(200), Px(150) + 2)));
  // The window is 400 CSS pixels wide at any scale, and the page knows its pixel ratio and the
  // screen it is on, in CSS pixels as a browser there reports it (1920 pixels at 150 % are 1280).
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(BrowserWindow(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  // Rounds up: at 144 DPI 1000 pixels are 666.67 CSS pixels and give 667, while 1920 come out as
  // exactly 1280.
  const auto css = [&](LONG pixels) { return (pixels * 96 + dpi_ - 1) / dpi_; };
  // At 150 % the click goes to window pixel (225, 180), and the page must still report 150,120.
  Click(Px(150), Px(120));
  std::ostringstream expected;
  // A stream prints a whole factor as "2" and not "2.0", the way JavaScript prints
  // devicePixelRatio.
  expected << "box:150,120 dpr:" << velmora::ScaleFactor(dpi_)
           << " width:400 screen:" << css(monitor.rcMonitor.right - monitor.rcMonitor.left) << "x"
           << css(monitor.rcMonitor.bottom - monitor.rcMonitor.top);
  EXPECT_TRUE(WaitForTitle(expected.str()));
}

TEST_F(ScaledViewTest, TheDropdownOfASelectOpensRightBelowItsField) {
  OpenScaled("/select");
  const RECT menu = MenuOpenedBy([&] { Click(Px(100), Px(20)); });
  // The field is 40 CSS pixels high from the page's top.
  POINT below_field = {0, Px(40)};
  // The menu's rectangle is in screen coordinates, so the field's lower left corner has to be
  // converted before comparing. At 150 % it lies 60 pixels below the page's top.
  ClientToScreen(BrowserWindow(), &below_field);
  EXPECT_EQ(menu.left, below_field.x);
  EXPECT_EQ(menu.top, below_field.y);
}
