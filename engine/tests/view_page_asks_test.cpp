// What pages ask of the player, the pure parts: download names, the sign-in
// dialog's words, the text menu's items, tooltip and image-cursor reports.
#include <gtest/gtest.h>

#include "view/cursor.h"
#include "view/download_files.h"
#include "view/download_names.h"
#include "view/download_prompts.h"
#include "view/page_dialog.h"
#include "view/page_tooltip.h"
#include "view/sign_in_dialog.h"
#include "view/text_menu.h"

namespace engine {
namespace {

// Only the part after the last slash or backslash counts. Characters Windows forbids, control
// characters and the right-to-left override become underscores; with the override left in,
// "photo_gpj.exe" would be displayed as "photoexe.jpg". Spaces at either end and dots at the end
// go. Device names get an underscore in front even with an extension, but only whole ones: COM10
// and console stay. A name with nothing left, as from ".." or "dir/", becomes "download".
TEST(DownloadNameTest, ServerNamesBecomeSafeWindowsNames) {
  const struct {
    std::wstring suggested;
    std::wstring safe;
  } cases[] = {
      {L"report.pdf", L"report.pdf"},
      {L"../../evil/re port.txt", L"re port.txt"},
      {L"C:\\Windows\\system32\\x.dll", L"x.dll"},
      {L"a<b>c:d\"e|f?g*h.txt", L"a_b_c_d_e_f_g_h.txt"},
      {L"line\nbreak\t.txt", L"line_break_.txt"},
      {L"photo\u202Egpj.exe", L"photo_gpj.exe"},
      {L"setup.exe. . ", L"setup.exe"},
      {L"  padded.txt", L"padded.txt"},
      {L"CON", L"_CON"},
      {L"nul.txt", L"_nul.txt"},
      {L"com1.log", L"_com1.log"},
      {L"COM10.log", L"COM10.log"},
      {L"console.txt", L"console.txt"},
      {L"..", L"download"},
      {L"...", L"download"},
      {L"", L"download"},
      {L"dir/", L"download"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeDownloadName(c.suggested), c.safe) << c.safe;
  // 304 characters go in. The cut has to come out of the long stem, because the extension decides
  // what Windows does with the file.
  const std::wstring longest = SafeDownloadName(std::wstring(300, L'x') + L".tar");
  EXPECT_EQ(longest.size(), kMaxDownloadNameChars);
  EXPECT_TRUE(longest.ends_with(L"x.tar")) << "the extension stays";
}

TEST(DownloadNameTest, FilesThatRunCodeAndNumberedNames) {
  // Case does not matter, and the last extension decides, so "archive.tar.exe" counts.
  for (const wchar_t* name : {L"setup.exe", L"SETUP.EXE", L"a.msi", L"x.bat", L"x.cmd", L"x.com",
                              L"x.scr", L"x.pif", L"x.ps1", L"x.vbs", L"x.js", L"x.jse", L"x.wsf",
                              L"x.hta", L"x.lnk", L"x.reg", L"archive.tar.exe"})
    EXPECT_TRUE(RunsCodeWhenOpened(name)) << name;
  // "exe" and "lnk" have no dot and so no extension, "a.exe.txt" ends in a harmless one, and
  // "json" and "jsx" merely begin like "js".
  for (const wchar_t* name : {L"a.txt", L"exe", L"a.exe.txt", L"a.json", L"a.jsx", L"lnk"})
    EXPECT_FALSE(RunsCodeWhenOpened(name)) << name;
  // The number goes before the last extension only, which keeps the file's type: "a.tar.gz"
  // becomes "a.tar (2).gz". The dot that starts ".profile" does not begin an extension, so there
  // the number goes at the end.
  EXPECT_EQ(NumberedName(L"report.txt", 1), L"report (1).txt");
  EXPECT_EQ(NumberedName(L"a.tar.gz", 2), L"a.tar (2).gz");
  EXPECT_EQ(NumberedName(L"README", 3), L"README (3)");
  EXPECT_EQ(NumberedName(L".profile", 1), L".profile (1)");
  EXPECT_TRUE(IsDownloadGuid("bb89db73-3b71-4796-b8ca-01717e183056"));
  // Anything with a path separator or a dot is refused, so an accepted id cannot name a file in
  // another folder.
  for (const char* guid : {"", "..\\x", "a/b", "bb89db73.exe"}) EXPECT_FALSE(IsDownloadGuid(guid));
}

TEST(DownloadPromptTest, TheQuestionNamesTheFileAndTheSite) {
  EXPECT_EQ(KeepDownloadQuestion(L"setup.exe", "http://127.0.0.1:8080/get/setup.exe"),
            L"\"setup.exe\" from 127.0.0.1:8080 runs code on your computer when it is opened, "
            L"and can harm it.\r\n\r\nKeep it in your Downloads folder?");
  // A data: address has no host to name, so the question falls back to "this page".
  EXPECT_NE(KeepDownloadQuestion(L"x.js", "data:text/plain,1").find(L"from this page"),
            std::wstring::npos);
  // Only host and port remain. The user name and password are dropped, as they are no part of the
  // site's identity and should not be shown.
  EXPECT_EQ(PageSite("https://user:pw@game.example:444/path?q#f"), L"game.example:444");
  // The path is quoted because it can contain spaces, as "a (1).txt" does, and has to stay one
  // argument.
  EXPECT_EQ(OpenFolderArguments(L"C:\\Users\\p\\Downloads\\a (1).txt"),
            L"/select,\"C:\\Users\\p\\Downloads\\a (1).txt\"");
}

TEST(SignInDialogTest, NamesWhoAsksBeforeWhatItSays) {
  // The second field chooses between "The site" and "The proxy" in the message, and the last is
  // the text the server supplies, which is shown as a quotation.
  devtools::AuthRequest site{"1", false, "http://127.0.0.1:8080", "Staging portal"};
  EXPECT_EQ(SignInMessage(site),
            L"The site http://127.0.0.1:8080 asks for a user name and password.\r\n"
            L"It says: \"Staging portal\"");
  devtools::AuthRequest proxy{"2", true, "http://10.0.0.1:3128", ""};
  EXPECT_EQ(SignInMessage(proxy),
            L"The proxy http://10.0.0.1:3128 asks for a user name and "
            L"password.");
  // The server picks this text, so its line break must not start a new line that reads like the
  // dialog's own words, and its 503 characters must be cut to keep the message short.
  devtools::AuthRequest long_realm{"3", false, "http://a", "x\r\n" + std::string(500, 'y')};
  const std::wstring message = SignInMessage(long_realm);
  // The search for a line break starts at "It says", because the one before it belongs to the
  // message itself.
  EXPECT_EQ(message.find(L'\n', message.find(L"It says")), std::wstring::npos) << "one line";
  EXPECT_LT(message.size(), 200u);
}

TEST(TextMenuTest, EachItemIsEnabledOnlyWhereItApplies) {
  // Lists the names of the enabled items in menu order, each followed by a space, or "no menu" if
  // the report yields no state. The cases can then compare the whole menu as one string.
  const auto enabled = [](const std::string& report, bool clipboard) {
    const auto state = ParseTextMenuReport(devtools::Json::parse(report));
    std::string items;
    if (!state) return std::string("no menu");
    for (const TextMenuItem& item : TextMenuItems(*state, clipboard))
      items += item.enabled ? TextCommandName(item.command) + " " : "";
    return items;
  };
  // A key that is absent from the report counts as false. Paste needs an editable field and text
  // on the clipboard. Read-only leaves copy and selectAll, while a secret field allows delete but
  // neither cut nor copy. Selected text outside a field can still be copied, but text that is
  // neither editable nor selected brings up no menu.
  const struct {
    const char* report;
    bool clipboard;
    std::string items;
  } cases[] = {
      {R"({"editable": true, "hasText": true})", true, "paste selectAll "},
      {R"({"editable": true, "hasText": false})", false, ""},
      {R"({"editable": true, "selected": true, "canUndo": true, "hasText": true})", true,
       "undo cut copy paste delete selectAll "},
      {R"({"editable": true, "readOnly": true, "selected": true, "hasText": true})", true,
       "copy selectAll "},
      {R"({"editable": true, "secret": true, "selected": true, "hasText": true})", false,
       "delete selectAll "},
      {R"({"selected": true, "hasText": true})", true, "copy selectAll "},
      {R"({"hasText": true})", true, "no menu"},
  };
  for (const auto& c : cases) EXPECT_EQ(enabled(c.report, c.clipboard), c.items) << c.report;
  // Pages report fractions of a pixel, and the position is rounded to the nearest: 12.6 gives 13.
  const auto at = ParseTextMenuReport(devtools::Json::parse(R"({"editable": true, "x": 12.6,
                                                                 "y": 30})"));
  ASSERT_TRUE(at);
  EXPECT_EQ(at->at.x, 13);
  EXPECT_EQ(at->at.y, 30);
}

TEST(TooltipTest, ReportsGiveTheTitleAndTheElement) {
  const auto target = ParseTooltipReport(devtools::Json::parse(
      R"({"text": "Gold: 100", "rect": {"left": 1, "top": 2.4, "right": 50, "bottom": 20}})"));
  ASSERT_TRUE(target);
  EXPECT_EQ(target->text, L"Gold: 100");
  // Rounded like the menu's position: 2.4 gives 2.
  EXPECT_EQ(target->element.top, 2);
  EXPECT_EQ(target->element.right, 50);
  EXPECT_EQ(ParseTooltipReport(devtools::Json::parse(R"({"text": ""})"))->text, L"");
  // A page can set a title of any length, so the text is cut at the limit and the report is still
  // accepted.
  EXPECT_EQ(
      ParseTooltipReport(devtools::Json::parse("{\"text\": \"" + std::string(5000, 'x') + "\"}"))
          ->text.size(),
      kMaxTooltipChars);
  // A text that is not a string makes the whole report invalid.
  EXPECT_FALSE(ParseTooltipReport(devtools::Json::parse(R"({"text": 5})")));
}

TEST(TooltipTest, TheTipShowsAfterThePauseOnTheElementAndGoesOnAMoveOffAClickOrAKey) {
  using Step = TooltipHover::Step;
  const RECT element = {0, 0, 100, 40};
  // One object goes through all the steps, so each expectation depends on the calls before it.
  // kWait asks for the pause to start, and PauseOver tells that it has run out.
  TooltipHover hover;
  EXPECT_EQ(hover.Move({10, 10}), Step::kNone) << "before the page names the element";
  EXPECT_EQ(hover.Target(element, true), Step::kWait) << "the mouse already rests on it";
  EXPECT_EQ(hover.Move({12, 10}), Step::kWait) << "the pause starts again while it moves";
  EXPECT_EQ(hover.PauseOver(), Step::kShow);
  EXPECT_EQ(hover.Move({50, 30}), Step::kNone) << "moving on the element keeps the tip";
  EXPECT_EQ(hover.Move({50, 60}), Step::kHide) << "moving off it";
  // A pause that runs out after the mouse has left must not bring the tip back.
  EXPECT_EQ(hover.PauseOver(), Step::kNone);
  // The element is still known, so returning to it starts the pause without a new report from the
  // page.
  EXPECT_EQ(hover.Move({50, 20}), Step::kWait);
  EXPECT_EQ(hover.Dismiss(), Step::kHide) << "a click or a key";
  // The dismissal lasts until the mouse leaves the element. Leaving the window counts as that,
  // which is why the tip may come again two steps later.
  EXPECT_EQ(hover.Move({51, 20}), Step::kNone) << "not again on the same element";
  EXPECT_EQ(hover.PauseOver(), Step::kNone);
  EXPECT_EQ(hover.Move({-1, -1}), Step::kNone) << "the mouse left the window";
  EXPECT_EQ(hover.Move({50, 20}), Step::kWait) << "and came back";
  // Nothing is on show yet, only a pause running, and kHide calls that off too.
  EXPECT_EQ(hover.Target({0, 100, 100, 140}, false), Step::kHide) << "an element without a title";
  EXPECT_EQ(hover.PauseOver(), Step::kNone);
}

// The first image wins and keeps its own hot spot: with none given, the "1 1" of the second image
// is not borrowed. A quoted address may hold commas, brackets and escaped quotes without ending
// early. Hot spots are rounded, so 2.6 gives 3, and a value without a keyword falls back to
// "auto".
TEST(ImageCursorTest, ComputedCursorsNameTheImageItsHotSpotAndTheFallback) {
  const struct {
    std::string computed;
    std::string url;
    std::optional<POINT> hot_spot;
    std::string keyword;
  } cases[] = {
      {"pointer", "", std::nullopt, "pointer"},
      {R"(url("http://a/c.png") 3 5, pointer)", "http://a/c.png", POINT{3, 5}, "pointer"},
      {R"(url("http://a/c.cur"), url("http://a/d.png") 1 1, move)", "http://a/c.cur", std::nullopt,
       "move"},
      {R"(url("http://a/x,y\").png") 2.6 0, auto)", R"(http://a/x,y").png)", POINT{3, 0}, "auto"},
      {R"(url("http://a/c.png"))", "http://a/c.png", std::nullopt, "auto"},
  };
  for (const auto& c : cases) {
    const CssCursor cursor = ParseCssCursor(c.computed);
    EXPECT_EQ(cursor.image_url, c.url) << c.computed;
    EXPECT_EQ(cursor.keyword, c.keyword) << c.computed;
    // Fatal, because the lines below read both hot spots and must not be reached when only one is
    // there.
    ASSERT_EQ(cursor.hot_spot.has_value(), c.hot_spot.has_value()) << c.computed;
    if (c.hot_spot) {
      EXPECT_EQ(cursor.hot_spot->x, c.hot_spot->x) << c.computed;
      EXPECT_EQ(cursor.hot_spot->y, c.hot_spot->y) << c.computed;
    }
  }
}

TEST(ImageCursorTest, CurFilesGiveTheirHotSpotAndPixelsComeWhole) {
  std::vector<uint8_t> cur = {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 7, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(CurFileHotSpot(cur));
  EXPECT_EQ(CurFileHotSpot(cur)->x, 7);
  EXPECT_EQ(CurFileHotSpot(cur)->y, 9);
  cur[2] = 1;  // an icon, not a cursor
  EXPECT_FALSE(CurFileHotSpot(cur));
  // Data too short to hold a hot spot gives none, and nothing is read past its end.
  EXPECT_FALSE(CurFileHotSpot({0, 0, 2, 0}));

  // Four bytes a pixel: 2 by 1 needs 8, which is just what the base64 text holds.
  const auto two_by_one = ParseCursorPixels(
      devtools::Json::parse(R"({"width": 2, "height": 1, "pixels": "AQIDBAUGBwg="})"));
  ASSERT_TRUE(two_by_one);
  EXPECT_EQ(two_by_one->rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The byte count must fit the size: 3 by 1 would need 12 bytes where 8 are given. A size of 0 by
  // 0 and a JSON null are refused as well.
  for (const char* wrong : {R"({"width": 3, "height": 1, "pixels": "AQIDBAUGBwg="})",
                            R"({"width": 200, "height": 1, "pixels": ""})",
                            R"({"width": 0, "height": 0, "pixels": ""})", "null"})
    EXPECT_FALSE(ParseCursorPixels(devtools::Json::parse(wrong))) << wrong;
}

}  // namespace
}  // namespace engine
