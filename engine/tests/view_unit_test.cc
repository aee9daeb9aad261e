// The child window's pure parts: input translation, key names, the input
// queue, and what the native dialogs and popups read and answer.
#include <gtest/gtest.h>

#include <vector>

#include "window_test_support.h"

#include "view/clipboard.h"
#include "view/page_scale.h"
#include "view/cursor.h"
#include "view/dom_keys.h"
#include "view/file_chooser.h"
#include "view/input_queue.h"
#include "view/input_translation.h"
#include "view/js_dialogs.h"
#include "view/select_popup.h"
#include "view/view_input.h"

namespace engine {
namespace {

// The extended flag tells apart keys that share a scan code: 0x48 is Numpad8 without it and
// ArrowUp with it. For 0x45 the flagged key is NumLock and the plain one is Pause. An unknown scan
// code gives an empty name and the standard location.
TEST(DomKeysTest, ScanCodesNameThePhysicalKeyAndItsSide) {
  const struct {
    unsigned scan;
    bool extended;
    std::string code;
    KeyLocation location;
  } cases[] = {
      {0x1E, false, "KeyA", KeyLocation::kStandard},
      {0x1C, false, "Enter", KeyLocation::kStandard},
      {0x1C, true, "NumpadEnter", KeyLocation::kNumpad},
      {0x1D, false, "ControlLeft", KeyLocation::kLeft},
      {0x1D, true, "ControlRight", KeyLocation::kRight},
      {0x36, false, "ShiftRight", KeyLocation::kRight},
      {0x48, false, "Numpad8", KeyLocation::kNumpad},
      {0x48, true, "ArrowUp", KeyLocation::kStandard},
      {0x4B, true, "ArrowLeft", KeyLocation::kStandard},
      {0x1A, false, "BracketLeft", KeyLocation::kStandard},
      {0x45, true, "NumLock", KeyLocation::kStandard},
      {0x45, false, "Pause", KeyLocation::kStandard},
      {0x7F, false, "", KeyLocation::kStandard},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DomCode(c.scan, c.extended), c.code) << std::hex << c.scan;
    // The location is looked up from the expected name, not from what DomCode returned, so a wrong
    // name does not also show up as a wrong location.
    EXPECT_EQ(DomKeyLocation(c.code), c.location) << c.code;
  }
}

// A letter has no fixed name, since what it types depends on layout and modifiers. The empty
// answer for 'A' leaves room for the typed character, which the key translation test below expects
// as the key.
TEST(DomKeysTest, NamedKeysAndFunctionKeys) {
  EXPECT_EQ(DomKeyName(VK_F1), "F1");
  EXPECT_EQ(DomKeyName(VK_F12), "F12");
  EXPECT_EQ(DomKeyName(VK_F24), "F24");
  EXPECT_EQ(DomKeyName(VK_PRIOR), "PageUp");
  EXPECT_EQ(DomKeyName(VK_RWIN), "Meta");
  EXPECT_EQ(DomKeyName('A'), "");
}

engine::PagePoint At(double x, double y) { return {x, y}; }

// One MouseState runs through all the steps, because a button-up message does not say which click
// it ends. The release after WM_LBUTTONDBLCLK has to take its 2 from the press before it, and the
// right press then counts from 1 again.
TEST(MouseTranslationTest, ReleaseOfADoubleClickCountsTwoAndANewPressStartsAgain) {
  MouseState state;
  const struct {
    UINT message;
    WPARAM wparam;
    std::string type;
    int clicks;
    // The buttons still held after the message, as bits: 1 for left, 2 for right. A release here
    // arrives with none held, so it reports 0.
    int buttons;
  } steps[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, "mousePressed", 1, 1},
      {WM_LBUTTONUP, 0, "mouseReleased", 1, 0},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, "mousePressed", 2, 1},
      {WM_LBUTTONUP, 0, "mouseReleased", 2, 0},
      {WM_RBUTTONDOWN, MK_RBUTTON, "mousePressed", 1, 2},
      {WM_RBUTTONUP, 0, "mouseReleased", 1, 0},
  };
  for (const auto& step : steps) {
    const auto command = TranslateMouse(step.message, step.wparam, At(5, 6), {}, state);
    ASSERT_TRUE(command) << step.message;
    EXPECT_EQ(command->params["type"], step.type);
    EXPECT_EQ(command->params["clickCount"], step.clicks) << step.message;
    EXPECT_EQ(command->params["buttons"], step.buttons);
  }
}

TEST(MouseTranslationTest, ExtraButtonsMovesWithButtonsHeldAndModifiers) {
  MouseState state;
  // For the extra buttons the low word of wparam holds what is down and the high word says which
  // button changed. The back button is bit 8 in the held set.
  const auto back =
      TranslateMouse(WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), At(1, 2), {}, state);
  EXPECT_EQ(back->params["button"], "back");
  EXPECT_EQ(back->params["buttons"], 8);
  const auto forward = TranslateMouse(WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), At(1, 2), {}, state);
  EXPECT_EQ(forward->params["button"], "forward");
  // A move has no button of its own, so a held one is named: with left and right both down it is
  // the left, while the set is 1 + 2 = 3. The point lies left of the window, as in a drag that
  // leaves it, and -3 must come through unclamped. Control is modifier bit 2 and shift is bit 8.
  const auto drag = TranslateMouse(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, At(-3, 700),
                                   {.control = true, .shift = true}, state);
  EXPECT_EQ(drag->params["button"], "left");
  EXPECT_EQ(drag->params["buttons"], 3);
  EXPECT_EQ(drag->params["x"], -3);
  EXPECT_EQ(drag->params["modifiers"], 2 | 8);
  EXPECT_FALSE(TranslateMouse(WM_KEYDOWN, 0, At(0, 0), {}, state));
}

// The scale is dpi / 96. Points are divided by it and keep their fraction, while rectangles are
// multiplied by it and end on whole pixels: at 120 dpi the left edge 10 becomes 12.5 and then 13,
// and the right edge 110 becomes 137.5 and then 138.
TEST(PageScaleTest, WindowPixelsAndThePagesCssPixelsAtEachDpi) {
  const struct {
    UINT dpi;
    POINT window_point;
    double page_x, page_y;
    RECT page_rect, window_rect;
    int window_width, page_width;  // a viewport that fills the window
  } cases[] = {
      {96, {150, 75}, 150, 75, {10, 20, 110, 40}, {10, 20, 110, 40}, 1437, 1437},
      {120, {150, 75}, 120, 60, {10, 20, 110, 40}, {13, 25, 138, 50}, 1437, 1150},
      {144, {151, 75}, 151 / 1.5, 50, {10, 20, 110, 40}, {15, 30, 165, 60}, 1437, 958},
      {192, {151, 75}, 75.5, 37.5, {10, 20, 110, 41}, {20, 40, 220, 82}, 1437, 719},
  };
  for (const auto& c : cases) {
    const engine::PagePoint page = engine::ToPage(c.window_point, c.dpi);
    EXPECT_DOUBLE_EQ(page.x, c.page_x) << c.dpi;
    EXPECT_DOUBLE_EQ(page.y, c.page_y) << c.dpi;
    EXPECT_EQ(engine::ToWindow(c.page_rect, c.dpi), c.window_rect) << c.dpi;
    // A length that does not divide evenly comes out as the larger whole number in these rows, so
    // the page still fills the window: 1437 / 1.25 = 1149.6 gives 1150, and 1437 / 2 = 718.5 gives
    // 719.
    EXPECT_EQ(engine::PageLength(c.window_width, c.dpi), c.page_width) << c.dpi;
  }
  // A viewport that the scale fills exactly is not made a pixel larger.
  EXPECT_EQ(engine::PageLength(1650, 144), 1100);
  EXPECT_EQ(engine::PageLength(0, 144), 0);
  EXPECT_EQ(engine::PageLength(2560, 144), 1707) << "a 2560-pixel screen at 150 %";
}

TEST(MouseTranslationTest, APointBetweenTwoCssPixelsKeepsItsFraction) {
  MouseState state;
  const auto press =
      TranslateMouse(WM_LBUTTONDOWN, MK_LBUTTON, engine::ToPage({151, 75}, 192), {}, state);
  EXPECT_DOUBLE_EQ(press->params["x"].get<double>(), 75.5);
  EXPECT_DOUBLE_EQ(press->params["y"].get<double>(), 37.5);
}

// One notch at the usual 3 lines is 100 pixels, so a line is 100 / 3, and a quarter notch from a
// fine-grained wheel gives 25. WHEEL_PAGESCROLL is a marker, not a number of lines: a notch then
// scrolls the page length passed as the last argument, here 866.
TEST(WheelTranslationTest, PixelsFollowTheSystemSetting) {
  const struct {
    int delta;
    unsigned units;
    double pixels;
  } cases[] = {
      {WHEEL_DELTA, 3, 100.0},       {WHEEL_DELTA, 1, 100.0 / 3},
      {-2 * WHEEL_DELTA, 3, -200.0}, {WHEEL_DELTA / 4, 3, 25.0},
      {WHEEL_DELTA, 0, 0.0},         {WHEEL_DELTA, WHEEL_PAGESCROLL, 866.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(WheelPixels(c.delta, c.units, 866), c.pixels) << c.delta << " " << c.units;
}

TEST(WheelTranslationTest, DirectionsAndShiftTurningTheWheelSideways) {
  const WheelSettings settings{3, 3, 1437, 866};
  // Windows reports a wheel turned towards the user as negative, while the page counts downwards
  // as positive, so the vertical sign flips: -120 becomes +100.
  const auto down =
      TranslateWheel(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), At(1, 1), {}, settings);
  EXPECT_DOUBLE_EQ(down->params["deltaY"].get<double>(), 100.0);
  EXPECT_DOUBLE_EQ(down->params["deltaX"].get<double>(), 0.0);
  const auto sideways = TranslateWheel(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, -WHEEL_DELTA), At(1, 1),
                                       {.shift = true}, settings);
  EXPECT_DOUBLE_EQ(sideways->params["deltaX"].get<double>(), 100.0);
  EXPECT_DOUBLE_EQ(sideways->params["deltaY"].get<double>(), 0.0);
  // A tilt to the right is positive on both sides, so unlike the vertical wheel it keeps its sign.
  const auto tilt =
      TranslateWheel(WM_MOUSEHWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(1, 1), {}, settings);
  EXPECT_DOUBLE_EQ(tilt->params["deltaX"].get<double>(), 100.0);
  // With the system set to scroll by nothing there is no command at all, rather than one with zero
  // deltas.
  EXPECT_FALSE(
      TranslateWheel(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(1, 1), {}, {0, 0, 100, 100}));
}

TEST(KeyTranslationTest, CharacterKeysTakeTheTypedCharacterAndRepeatIsMarked) {
  // The layout of a key message's lParam: repeat count in the low word, scan code from bit 16, and
  // bit 30 set when the key was already down, which is what marks a repeat.
  const LPARAM repeat = 1 | (0x1E << 16) | (1 << 30);
  const auto down = TranslateKey(WM_KEYDOWN, 'A', repeat, {.control = true}, L"a");
  EXPECT_EQ(down->params["type"], "rawKeyDown");
  EXPECT_EQ(down->params["key"], "a");
  EXPECT_EQ(down->params["code"], "KeyA");
  EXPECT_EQ(down->params["autoRepeat"], true);
  EXPECT_EQ(down->params["modifiers"], 2);
  const auto up = TranslateKey(WM_SYSKEYUP, VK_F4, 1 | (0x3E << 16), {.alt = true}, L"");
  EXPECT_EQ(up->params["type"], "keyUp");
  EXPECT_EQ(up->params["key"], "F4");
  EXPECT_FALSE(up->params.contains("autoRepeat"));
  // This key has neither a fixed name nor a typed character, so neither source can fill the field.
  EXPECT_EQ(TranslateKey(WM_KEYDOWN, 0xE2, 0, {}, L"")->params["key"], "Unidentified");
}

// `pending` carries the first surrogate from one call to the next. 0xD83D alone yields nothing,
// and 0xDE00 then completes U+1F600, sent as four UTF-8 bytes. It must be zero again afterwards,
// or the next lone second half would be joined to an old first one.
TEST(KeyTranslationTest, CharactersOutsideTheBmpWaitForTheirSecondHalf) {
  wchar_t pending = 0;
  EXPECT_FALSE(TranslateChar(0xD83D, {}, pending));
  const auto smile = TranslateChar(0xDE00, {}, pending);
  ASSERT_TRUE(smile);
  EXPECT_EQ(smile->params["text"], "\xF0\x9F\x98\x80");
  EXPECT_EQ(pending, 0);
  EXPECT_FALSE(TranslateChar(0xDE00, {}, pending)) << "a lone second half";
  EXPECT_FALSE(TranslateChar(0x01, {.control = true}, pending)) << "Ctrl+A's character";
  // Backspace makes no text, yet Enter's character does go through.
  EXPECT_FALSE(TranslateChar(L'\b', {}, pending));
  EXPECT_EQ(TranslateChar(L'\r', {}, pending)->params["key"], "Enter");
  EXPECT_EQ(TranslateChar(0x4E2D, {}, pending)->params["text"], "\xE4\xB8\xAD");
}

// An extra modifier turns a shortcut off: Ctrl+V pastes but Ctrl+Shift+V does not, and Alt+F5 does
// not reload.
TEST(ShortcutTest, PasteAndReloadKeys) {
  const struct {
    WPARAM key;
    Modifiers modifiers;
    KeyShortcut shortcut;
  } cases[] = {
      {'V', {.control = true}, KeyShortcut::kPaste},
      {VK_INSERT, {.shift = true}, KeyShortcut::kPaste},
      {'V', {.control = true, .shift = true}, KeyShortcut::kNone},
      {'V', {.alt = true, .control = true}, KeyShortcut::kNone},  // AltGr+V types a character
      {'V', {}, KeyShortcut::kNone},
      {VK_F5, {}, KeyShortcut::kReload},
      {VK_F5, {.control = true}, KeyShortcut::kReloadIgnoringCache},
      {VK_F5, {.shift = true}, KeyShortcut::kReloadIgnoringCache},
      {VK_F5, {.alt = true}, KeyShortcut::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortcutFor(c.key, c.modifiers), c.shortcut) << c.key;
}

// PushAndHold sends its own command at once but keeps back whatever is pushed after it until its
// callback runs. The paste key therefore cannot reach the page before the clipboard step is
// answered, and the waiting commands leave in the order they were pushed.
TEST(InputQueueTest, AHeldStepKeepsLaterInputUntilItIsAnswered) {
  std::vector<std::string> sent;
  InputQueue::Done answer;
  InputQueue queue([&](const InputCommand& command, InputQueue::Done done) {
    sent.push_back(command.method);
    if (done) answer = done;
  });
  queue.Push({"key-before", {}});
  queue.PushAndHold({"clipboard", {}});
  queue.Push({"paste-key", {}});
  queue.Push({"next-key", {}});
  EXPECT_EQ(sent, (std::vector<std::string>{"key-before", "clipboard"}));
  // The callback is moved out before it runs, because running it sends the waiting commands
  // through the sender above, which may assign to `answer`. A function object must not be replaced
  // while it is executing.
  auto finish = std::exchange(answer, nullptr);
  finish();
  EXPECT_EQ(sent, (std::vector<std::string>{"key-before", "clipboard", "paste-key", "next-key"}));
  queue.Push({"after", {}});
  EXPECT_EQ(sent.back(), "after");
}

TEST(ClipboardTest, LineEndsBetweenPageAndClipboard) {
  const struct {
    std::wstring page;
    std::wstring clipboard;
  } cases[] = {
      {L"one", L"one"},
      {L"a\nb", L"a\r\nb"},
      {L"\n\n", L"\r\n\r\n"},
      {L"a\r\nb", L"a\r\nb"},
  };
  // Only a bare \n gains a \r; text that already has \r\n is unchanged, so no \r is doubled.
  for (const auto& c : cases) EXPECT_EQ(ToClipboardLineEnds(c.page), c.clipboard);
  // The way back shortens \r\n pairs only, and a \r without its \n stays.
  EXPECT_EQ(ToPageLineEnds(L"a\r\nb\r\n"), L"a\nb\n");
  EXPECT_EQ(ToPageLineEnds(L"lone\rcr"), L"lone\rcr");
}

TEST(DialogStreakTest, OffersTheStopFromTheThirdDialogInARow) {
  using std::chrono::milliseconds;
  // Well past the clock's zero, so the first dialog does not open close to a default time point.
  const DialogStreak::Clock::time_point start{std::chrono::hours(1)};
  // Each dialog: opened at `open` ms, answered at `answer` ms.
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> dialogs;
    std::vector<bool> offered;
  } cases[] = {
      {"a loop of dialogs", {{0, 500}, {500, 900}, {900, 1200}, {1200, 1300}}, {0, 0, 1, 1}},
      {"a pause longer than the gap starts again",
       {{0, 100}, {100, 200}, {3300, 3400}, {3400, 3500}, {3500, 3600}},
       {0, 0, 0, 0, 1}},
      {"a slow reader is not a pause: the gap runs from the answer",
       {{0, 10000}, {10000, 20000}, {20000, 20100}},
       {0, 0, 1}},
  };
  // In the second case the dialog at 3300 opens 3100 ms after the answer at 200, so it counts as
  // the first of a new streak and the offer comes with the third, at 3500. In the last case the
  // dialogs open 10 s apart, but each does so the moment the one before is answered, so the streak
  // holds.
  for (const auto& c : cases) {
    DialogStreak streak;
    std::vector<bool> offered;
    for (const auto& [open, answer] : c.dialogs) {
      offered.push_back(streak.OpensWithOffer(start + milliseconds(open)));
      streak.Answered(start + milliseconds(answer));
    }
    EXPECT_EQ(offered, c.offered) << c.what;
  }
}

// The port belongs to the caption; path, query and the user:pw@ part do not, so the text ahead of
// the @ cannot pass for the host. An address without a host gets the general wording.
TEST(JsDialogTest, CaptionNamesTheHost) {
  const struct {
    std::string url;
    std::wstring caption;
  } cases[] = {
      {"http://127.0.0.1:8080/game?x=1", L"127.0.0.1:8080 says"},
      {"https://user:pw@portal.example/", L"portal.example says"},
      {"https://portal.example", L"portal.example says"},
      {"data:text/html,hi", L"This page says"},
      {"", L"This page says"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsDialogCaption(c.url), c.caption) << c.url;
}

TEST(JsDialogTest, RequestsAndAnswers) {
  // The parse result is dereferenced unchecked, so even empty params must parse to something.
  // Refusing an unknown or absent type is left to JsDialogRequestFor.
  const auto request = [](const devtools::Json& params) {
    return JsDialogRequestFor(*devtools::ParseJavascriptDialogOpening(params));
  };
  const auto prompt = request(
      {{"type", "prompt"}, {"message", "name?"}, {"defaultPrompt", "nobody"}, {"url", "u"}});
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->type, JsDialogType::kPrompt);
  EXPECT_EQ(prompt->default_prompt, L"nobody");
  EXPECT_FALSE(request({{"type", "print"}}));
  EXPECT_FALSE(request(devtools::Json()));
  EXPECT_EQ(JsDialogAnswerParams({true, L"\u73A9\u5BB6"}),
            (devtools::Json{{"accept", true}, {"promptText", "\xE7\x8E\xA9\xE5\xAE\xB6"}}));
  // A dismissed prompt sends no text, even when some had been typed.
  EXPECT_EQ(JsDialogAnswerParams({false, L"ignored"}), (devtools::Json{{"accept", false}}));
}

// Group titles and separators take up rows but have no option index, so row and index drift apart:
// "c" is items[4] but option 2. A choice must be reported by option_index, not by row.
TEST(SelectPopupTest, ReportBecomesItemsWithGroupsAndDisabledOptions) {
  const auto popup = ParseSelectReport(devtools::Json::parse(R"({
      "kind": "select", "selected": 2,
      "rect": {"left": 10.4, "top": 20, "right": 310.6, "bottom": 60},
      "items": [{"label": "a", "index": 0, "disabled": false},
                {"label": "Group", "group": true},
                {"label": "b", "index": 1, "disabled": true},
                {"separator": true},
                {"label": "c", "index": 2},
                {"label": "broken"}]})"));
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->field.left, 10);
  EXPECT_EQ(popup->field.right, 311);
  EXPECT_EQ(popup->selected, 2);
  ASSERT_EQ(popup->items.size(), 5u) << "an option without an index is dropped";
  EXPECT_EQ(popup->items[1].kind, SelectItem::Kind::kGroup);
  EXPECT_TRUE(popup->items[2].disabled);
  EXPECT_EQ(popup->items[3].kind, SelectItem::Kind::kSeparator);
  EXPECT_EQ(popup->items[4].option_index, 2);
  // A report without its kind is refused, and so is one that has the kind and nothing else.
  EXPECT_FALSE(ParseSelectReport(devtools::Json::parse(R"({"items": []})")));
  EXPECT_FALSE(ParseSelectReport(devtools::Json::parse(R"({"kind": "select"})")));
}

TEST(FileChooserTest, OneOrSeveralChosenFiles) {
  using Files = std::vector<std::wstring>;
  // The dialog's buffer holds either one full path, or a folder followed by bare names, each ended
  // by a NUL and the list by one more. The lengths are given explicitly because a string built
  // from the pointer alone would stop at the first NUL.
  EXPECT_EQ(SplitChosenFiles(std::wstring(L"C:\\a\\one.txt\0\0", 15)), Files{L"C:\\a\\one.txt"});
  EXPECT_EQ(SplitChosenFiles(std::wstring(L"C:\\a\0x.png\0y.png\0\0", 19)),
            (Files{L"C:\\a\\x.png", L"C:\\a\\y.png"}));
  // A drive's root already ends in a backslash, so no second one is put before the name.
  EXPECT_EQ(SplitChosenFiles(std::wstring(L"C:\\\0x.png\0y.png\0\0", 18)),
            (Files{L"C:\\x.png", L"C:\\y.png"}));
  EXPECT_EQ(SplitChosenFiles(std::wstring(L"\0\0", 2)), Files{});
}

// A cursor without a Windows counterpart, such as zoom-in, falls back to the arrow. Null is kept
// for "none", as Windows shows no cursor when given a null one.
TEST(CursorTest, CssCursorsAsWindowsCursors) {
  const struct {
    std::string css;
    LPCWSTR system;
  } cases[] = {
      {"pointer", IDC_HAND},     {"text", IDC_IBEAM},           {"wait", IDC_WAIT},
      {"ew-resize", IDC_SIZEWE}, {"nwse-resize", IDC_SIZENWSE}, {"not-allowed", IDC_NO},
      {"default", IDC_ARROW},    {"zoom-in", IDC_ARROW},        {"none", nullptr},
  };
  // The IDC_ names are resource numbers cast to pointers, so this compares pointer values and not
  // text.
  for (const auto& c : cases) EXPECT_EQ(SystemCursorFor(c.css), c.system) << c.css;
}

}  // namespace
}  // namespace engine
