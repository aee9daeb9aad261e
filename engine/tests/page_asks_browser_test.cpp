// What pages ask of the player, on the real browser: a site's sign-in,
// downloads, the leave-page question when the window closes, the text menu,
// title tooltips and the page's own cursors.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/dpi.h"
#include "include/cef_browser.h"
#include "support/view_test.h"
#include "view/clipboard.h"
#include "view/download_files.h"
#include "view/download_prompts.h"
#include "view/page_dialog.h"
#include "view/text_menu.h"
#include "window_test_support.h"

namespace {

using engine::kPageDialogMessageId;
using engine::kPageDialogTextId;

// "player:secret", as the browser sends it.
constexpr char kPlayerAuthorization[] = "Basic cGxheWVyOnNlY3JldA==";

// The names this process's downloads get, so that a run beside it or one
// before it never meets them.
std::wstring Named(const std::wstring& stem, const std::wstring& extension) {
  return stem + L"-" + std::to_wstring(GetCurrentProcessId()) + extension;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

void Put16(std::string& bytes, unsigned value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, unsigned value) {
  Put16(bytes, value & 0xFFFF);
  Put16(bytes, value >> 16);
}

// A 32-bit device-independent bitmap header and its opaque pixels, bottom-up.
std::string DibOf(int size, int height_in_header) {
  std::string dib;
  Put32(dib, 40), Put32(dib, size), Put32(dib, height_in_header), Put16(dib, 1), Put16(dib, 32);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  for (int i = 0; i < size * size; ++i) dib += std::string("\x20\x40\xE0\xFF", 4);
  return dib;
}

// A .cur file of one 24 x 24 image whose hot spot is (7, 9).
std::string CurFile() {
  const std::string image = DibOf(24, 48) + std::string(24 * 4, '\0');  // and the AND mask
  std::string cur;
  Put16(cur, 0), Put16(cur, 2), Put16(cur, 1);
  cur += std::string("\x18\x18\0\0", 4);
  Put16(cur, 7), Put16(cur, 9), Put32(cur, static_cast<unsigned>(image.size())), Put32(cur, 22);
  return cur + image;
}

// A 20 x 20 .bmp file, which names no hot spot of its own.
std::string BmpFile() {
  const std::string dib = DibOf(20, 20);
  std::string bmp = "BM";
  Put32(bmp, static_cast<unsigned>(14 + dib.size())), Put32(bmp, 0), Put32(bmp, 14 + 40);
  return bmp + dib;
}

TestResponse Download(const std::string& body, const std::wstring& disposition_name) {
  TestResponse response{200, body};
  response.content_type = "application/octet-stream";
  if (!disposition_name.empty())
    response.headers =
        "Content-Disposition: attachment; filename=\"" + Narrow(disposition_name) + "\"\r\n";
  return response;
}

std::map<std::string, TestResponse> PageAsksPages() {
  TestResponse staging{200, "<title>signed-in</title>the staging portal"};
  staging.sign_in = TestSignIn{kPlayerAuthorization, "Basic realm=\"Staging portal\"",
                               "<title>refused</title>the server's own 401 page"};
  TestResponse cursor_file{200, CurFile(), "", "image/x-icon"};
  TestResponse bitmap_file{200, BmpFile(), "", "image/bmp"};
  return {
      {"/staging", staging},
      {"/downloads",
       {200, LogPage("<a class='box' style='top:0' href='/files/report'>report</a>"
                     "<a class='box' style='top:50px' href='/files/note' download='" +
                     Narrow(Named(L"note", L".txt")) +
                     "'>note</a>"
                     "<a class='box' style='top:100px' href='/files/setup'>setup</a>")}},
      {"/files/report", Download("report body", Named(L"report", L".txt"))},
      {"/files/note", Download("note body", L"")},
      {"/files/setup", Download("MZ setup", Named(L"setup", L".exe"))},
      {"/leave",
       {200, LogPage("<div class='box' style='top:0' onclick=\"log('clicked')\"></div>",
                     "addEventListener('beforeunload', (e) => { e.preventDefault(); "
                     "e.returnValue = ''; });")}},
      {"/hung-leave",
       {200, LogPage("<div class='box' style='top:0' onclick=\"log('clicked')\"></div>",
                     "addEventListener('beforeunload', () => { for (;;) {} });")}},
      {"/text-menu",
       {200, LogPage("<input id='field' class='box' style='top:0' value='hello'>"
                     "<input id='taken' class='box' style='top:50px'>"
                     "<div id='words' class='box' style='top:100px'>some page text</div>"
                     "<div class='box' style='top:150px' onclick='getSelection()."
                     "selectAllChildren(words)'></div>",
                     "field.oninput = () => log('field=' + field.value);"
                     "field.onpaste = () => log('paste-event');"
                     "taken.oncontextmenu = (e) => { e.preventDefault(); log('taken'); };"
                     "addEventListener('copy', () => log('copied'));")}},
      {"/titles",
       {200, LogPage("<div class='box' style='top:0;background:#aaa' title='Gold: 100'></div>",
                     "onmouseover = (e) => log('over:' + (e.target.title || 'page'));")}},
      {"/cursors",
       {200, LogPage("<div class='box' style='top:0;cursor:url(/pointer.cur), pointer'></div>"
                     "<div id='other' class='box' style='top:50px'></div>",
                     // From another site (localhost against 127.0.0.1), with its hot spot in CSS.
                     "other.style.cursor = 'url(' + location.protocol + '//localhost:' + "
                     "location.port + '/pointer.bmp) 3 5, move';")}},
      {"/pointer.cur", cursor_file},
      {"/pointer.bmp", bitmap_file},
  };
}

// The enabled items of a text menu, by the page script's names of their commands.
std::string EnabledItems(HWND menu_window) {
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
  std::string enabled;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // a separator
    if (GetMenuState(menu, i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) continue;
    enabled += engine::TextCommandName(static_cast<engine::TextCommand>(id)) + " ";
  }
  return enabled;
}

BOOL CALLBACK MatchVisibleTooltip(HWND window, LPARAM found) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (!IsWindowVisible(window) || wcscmp(name, TOOLTIPS_CLASSW) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND VisibleTooltip() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &MatchVisibleTooltip, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::wstring TooltipText(HWND tooltip, HWND tool_window) {
  wchar_t text[128] = {};
  TOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = tool_window;
  tool.uId = 1;
  tool.lpszText = text;
  SendMessageW(tooltip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
  return text;
}

struct CursorShape {
  DWORD hot_x = 0;
  DWORD hot_y = 0;
  LONG width = 0;
};

std::optional<CursorShape> ShapeOf(HCURSOR cursor) {
  ICONINFO info = {};
  if (!cursor || !GetIconInfo(cursor, &info)) return std::nullopt;
  BITMAP bitmap = {};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return CursorShape{info.xHotspot, info.yHotspot, bitmap.bmWidth};
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FileText(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The files in `folder` the browser left under a guid.
std::vector<std::wstring> GuidNamedFiles(const std::wstring& folder) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"\\*-*-*-*-*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    if (std::wstring(entry.cFileName).find(L'.') == std::wstring::npos)
      found.push_back(entry.cFileName);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return found;
}

class PageAsksTest : public ViewTestBase {
 protected:
  std::map<std::string, TestResponse> Routes() const override { return PageAsksPages(); }

  void RightClick(int x, int y) {
    Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    Send(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void MoveMouseTo(int x, int y) { Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
  HWND DownloadNotice() {
    return FindWindowExW(BrowserWindow(), nullptr, engine::kDownloadNoticeClass, nullptr);
  }
};

TEST_F(PageAsksTest, ASiteAsksForASignInAndTheRightPairGetsThrough) {
  std::vector<std::wstring> messages;
  bool password_hidden = false;
  WindowAnswerer answer(
      L"#32770",
      [&](HWND dialog) {
        messages.push_back(DialogText(dialog, kPageDialogMessageId));
        password_hidden =
            GetWindowLongW(GetDlgItem(dialog, kPageDialogTextId + 1), GWL_STYLE) & ES_PASSWORD;
        SetDlgItemTextW(dialog, kPageDialogTextId, L"player");
        SetDlgItemTextW(dialog, kPageDialogTextId + 1, messages.size() == 1 ? L"wrong" : L"secret");
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      },
      2);
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/staging"), {0, 0, 600, 400}));
  // The server answers its page only to the right Authorization header.
  EXPECT_TRUE(WaitForTitle("signed-in"));
  ASSERT_EQ(messages.size(), 2u) << "a wrong pair asks again";
  EXPECT_EQ(messages[0], L"The site http://127.0.0.1:" + std::to_wstring(server_->port()) +
                             L" asks for a user name and password.\r\nIt says: \"Staging portal\"");
  EXPECT_TRUE(password_hidden);
}

TEST_F(PageAsksTest, CancellingTheSignInShowsTheServersOwnPage) {
  WindowAnswerer cancel(L"#32770",
                        [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/staging"), {0, 0, 600, 400}));
  EXPECT_TRUE(WaitForTitle("refused"));
  EXPECT_FALSE(client_->Has("error", "")) << "no error page";
}

TEST_F(PageAsksTest, DownloadsTakeTheirOwnNameInTheDownloadsFolderAndNeverReplaceAFile) {
  const std::optional<std::wstring> folder = engine::DownloadsFolder();
  ASSERT_TRUE(folder);
  const std::wstring report = *folder + L"\\" + Named(L"report", L".txt");
  const std::wstring second_report = *folder + L"\\" + Named(L"report", L" (1).txt");
  const std::wstring note = *folder + L"\\" + Named(L"note", L".txt");
  const std::wstring setup = *folder + L"\\" + Named(L"setup", L".exe");
  const std::wstring second_setup = *folder + L"\\" + Named(L"setup", L" (1).exe");
  const std::vector<std::wstring> ours = {report, second_report, note, setup, second_setup};
  for (const auto& file : ours) DeleteFileW(file.c_str());
  Open("/downloads");

  Click(100, 20);
  ASSERT_TRUE(PumpUntil([&] { return FileText(report) == "report body"; }));
  ASSERT_TRUE(PumpUntil([&] { return DownloadNotice() && IsWindowVisible(DownloadNotice()); }));
  EXPECT_EQ(DialogText(DownloadNotice(), engine::kDownloadNoticeTextId),
            L"\"" + Named(L"report", L".txt") + L"\" was saved in your Downloads folder.");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(DownloadNotice(), engine::kDownloadNoticeOpenId)));
  Click(100, 20);
  EXPECT_TRUE(PumpUntil([&] { return FileText(second_report) == "report body"; }));
  EXPECT_EQ(FileText(report), "report body");
  Click(100, 70);  // a link with the download attribute, which names the file
  EXPECT_TRUE(PumpUntil([&] { return FileText(note) == "note body"; }));

  std::wstring question;
  {
    WindowAnswerer discard(L"#32770", [&](HWND dialog) {
      question = DialogText(dialog, kPageDialogMessageId);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Click(100, 120);
    ASSERT_TRUE(PumpUntil([&] { return discard.answered(); }));
  }
  EXPECT_NE(question.find(L"\"" + Named(L"setup", L".exe") + L"\" from 127.0.0.1:" +
                          std::to_wstring(server_->port())),
            std::wstring::npos)
      << "the question names the file and the site";
  {
    WindowAnswerer keep(L"#32770", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
    Click(100, 120);
    EXPECT_TRUE(PumpUntil([&] { return FileText(setup) == "MZ setup"; }));
  }
  EXPECT_FALSE(IsFile(second_setup)) << "the one the player discarded was not kept";
  EXPECT_TRUE(PumpUntil([&] { return GuidNamedFiles(*folder).empty(); }))
      << "nothing left behind under the browser's names";
  for (const auto& file : ours) DeleteFileW(file.c_str());
}

TEST_F(PageAsksTest, ClosingAsksThePageStayKeepsItAndLeaveClosesTheWindow) {
  Open("/leave");
  Click(100, 20);  // a page the player never touched may not ask
  ASSERT_TRUE(WaitForTitle("clicked"));
  CefRefPtr<CefBrowserHost> host = client_->browser()->GetHost();
  std::wstring question;
  {
    WindowAnswerer stay(L"#32770", [&](HWND dialog) {
      question = DialogText(dialog, kPageDialogMessageId);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    host->CloseBrowser(false);
    ASSERT_TRUE(PumpUntil([&] { return stay.answered(); }));
  }
  EXPECT_EQ(question, L"Leave this page?\n\nChanges that you made may not be saved.");
  Click(100, 20);
  EXPECT_TRUE(WaitForTitle("clicked clicked")) << "the page runs on after Stay";
  EXPECT_TRUE(IsWindow(host_));
  {
    WindowAnswerer leave(L"#32770", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
    host->CloseBrowser(false);
    EXPECT_TRUE(PumpUntil([&] { return client_->Has("closed", ""); }));
  }
  EXPECT_FALSE(IsWindow(host_)) << "the window around the page was closed";
  host_ = nullptr;
}

TEST_F(PageAsksTest, APageThatDoesNotAnswerIsLeftAfterTheBound) {
  Open("/hung-leave");
  Click(100, 20);
  ASSERT_TRUE(WaitForTitle("clicked"));
  client_->browser()->GetHost()->CloseBrowser(false);
  EXPECT_TRUE(PumpUntil([&] { return client_->Has("closed", ""); }));
  EXPECT_FALSE(IsWindow(host_));
  host_ = nullptr;
}

TEST_F(PageAsksTest, ARightClickInAFieldOrOnSelectedTextOpensTheTextMenu) {
  ASSERT_TRUE(engine::WriteClipboardText(host_, L"code-123"));
  Open("/text-menu");
  std::vector<std::string> menus;
  const wchar_t keys[] = {L'a', L'p', L'u', L'c'};
  WindowAnswerer answer(
      L"#32768",
      [&](HWND menu) {
        menus.push_back(EnabledItems(menu));
        PostMessageW(menu, WM_CHAR, keys[menus.size() - 1], 0);
      },
      4);
  RightClick(100, 70);   // a field whose page takes the right-click
  RightClick(300, 250);  // nothing under the mouse, nothing selected
  ASSERT_TRUE(WaitForTitle("taken"));
  RightClick(100, 20);  // Select all
  ASSERT_TRUE(PumpUntil([&] { return answer.answers() == 1; }));
  RightClick(100, 20);  // Paste, over the selection
  EXPECT_TRUE(WaitForTitle("paste-event field=code-123"));
  RightClick(100, 20);  // Undo
  EXPECT_TRUE(WaitForTitle("field=hello"));
  Click(100, 170);      // selects the page's text
  RightClick(30, 120);  // Copy
  EXPECT_TRUE(WaitForTitle("copied"));
  EXPECT_TRUE(PumpUntil([&] { return engine::ReadClipboardText(host_) == L"some page text"; }));
  EXPECT_EQ(menus, (std::vector<std::string>{"paste selectAll ", "cut copy paste delete selectAll ",
                                             "undo paste selectAll ", "copy selectAll "}))
      << "the first for the field: none where the page took the click or nothing was selected";
}

TEST_F(PageAsksTest, ATitleShowsAsANativeTooltipAndGoesOnAMoveAClickOrAKey) {
  Open("/titles");
  const auto shown = [&] {
    const HWND tooltip = VisibleTooltip();
    return tooltip && TooltipText(tooltip, BrowserWindow()) == L"Gold: 100";
  };
  const std::pair<const char*, std::function<void()>> ends[] = {
      {"a move away", [&] { MoveMouseTo(100, 200); }},
      {"a click", [&] { Click(100, 20); }},
      {"a key", [&] { PressKey('A', 0x1E); }},
  };
  for (const auto& [what, end] : ends) {
    SCOPED_TRACE(what);
    MoveMouseTo(100, 200);
    ASSERT_TRUE(WaitForTitle("over:page"));
    MoveMouseTo(100, 20);
    ASSERT_TRUE(PumpUntil(shown)) << "after the pause";
    end();
    EXPECT_TRUE(PumpUntil([] { return VisibleTooltip() == nullptr; }));
  }
}

// At the screen's DPI (run again at 150 and 200 %), where the page tells of its elements and
// its clicks in CSS pixels, and the mouse comes in the window's.
class ScaledPageAsksTest : public PageAsksTest {
 protected:
  void SetUp() override {
    PageAsksTest::SetUp();
    dpi_ = velmora::WindowDpi(host_);
    ASSERT_EQ(dpi_, TestRunDpi()) << "the test run's Wine prefix is at another DPI";
  }
  int Px(int css) const { return velmora::ScaleToDpi(css, dpi_); }

  UINT dpi_ = velmora::kBaseDpi;
};

TEST_F(ScaledPageAsksTest, TheTooltipComesOverTheTitledElementAndNowhereElse) {
  Open("/titles");
  // The titled box is CSS (0, 0)-(300, 40).
  MoveMouseTo(Px(100), Px(60));
  ASSERT_TRUE(WaitForTitle("over:page"));
  MoveMouseTo(Px(100), Px(30));
  EXPECT_TRUE(PumpUntil([&] {
    const HWND tooltip = VisibleTooltip();
    return tooltip && TooltipText(tooltip, BrowserWindow()) == L"Gold: 100";
  }));
}

TEST_F(ScaledPageAsksTest, TheTextMenuOpensWhereTheFieldWasClicked) {
  Open("/text-menu");
  const RECT menu = MenuOpenedBy([&] { RightClick(Px(100), Px(20)); });
  POINT click = {Px(100), Px(20)};
  ClientToScreen(BrowserWindow(), &click);
  EXPECT_EQ(menu.left, click.x);
  EXPECT_EQ(menu.top, click.y);
}

TEST_F(PageAsksTest, APagesOwnCursorImageShowsWithItsHotSpot) {
  Open("/cursors");
  const struct {
    int y;
    CursorShape shape;
    const char* over;
  } cases[] = {
      {20, {7, 9, 24}, "a .cur file, with the hot spot it names"},
      {70, {3, 5, 20}, "an image of another site, with the hot spot from CSS"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(WaitForCursorAt(100, c.y, [&](HCURSOR shown) {
      const auto shape = ShapeOf(shown);
      return shape && shape->hot_x == c.shape.hot_x && shape->hot_y == c.shape.hot_y &&
             shape->width == c.shape.width;
    })) << c.over;
  }
}

}  // namespace
