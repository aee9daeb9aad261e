// Skinned windows as real windows: creation from the skin, the frame's hit
// testing, the standard caption buttons, mouse states, painting, modal loops.

#include <windowsx.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "window_test_support.h"
#include "test_window.h"

using namespace DuiLib;
using toolkit_test::TestWindow;

namespace {

class SkinnedWindow : public ::testing::Test {
 protected:
  void SetUp() override { toolkit_test::UseFixtureSkins(); }
  void TearDown() override {
    if (::IsWindow(m_window.GetHWND())) ::DestroyWindow(m_window.GetHWND());
    PumpMessages();
  }

  // Client coordinates to the lParam of a client mouse message, or of WM_NCHITTEST.
  static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
  LPARAM ScreenAt(int x, int y) {
    POINT pt = {x, y};
    ::ClientToScreen(m_window, &pt);
    return MAKELPARAM(pt.x, pt.y);
  }
  void Click(int x, int y) {
    m_window.SendMessage(WM_MOUSEMOVE, 0, At(x, y));
    m_window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    m_window.SendMessage(WM_LBUTTONUP, 0, At(x, y));
    PumpMessages();
  }
  COLORREF PixelAt(int x, int y) {
    RECT rc;
    ::GetClientRect(m_window, &rc);
    return PrintedPixelAt(m_window, {rc.right, rc.bottom}, x, y);
  }

  TestWindow m_window{L"standard.xml"};
};

TEST_F(SkinnedWindow, TakesItsSizeFromTheSkinAndHasNoFrame) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  EXPECT_TRUE(m_window.initialized);
  RECT window, client;
  ::GetWindowRect(m_window, &window);
  ::GetClientRect(m_window, &client);
  EXPECT_EQ(window.right - window.left, 400);
  EXPECT_EQ(window.bottom - window.top, 300);
  EXPECT_EQ(client, (RECT{0, 0, 400, 300}));
  // The controls are laid out over the client area from the start.
  EXPECT_EQ(m_window.Find(L"closebtn")->GetPos(), (RECT{368, 0, 400, 32}));
  EXPECT_EQ(m_window.Find(L"body")->GetPos(), (RECT{0, 32, 400, 256}));
  // Not maximised: the restore button gives way to the maximise button.
  EXPECT_TRUE(m_window.Find(L"maxbtn")->IsVisible());
  EXPECT_FALSE(m_window.Find(L"restorebtn")->IsVisible());
}

TEST_F(SkinnedWindow, NeitherMissingNorMalformedSkinMakesAWindow) {
  for (LPCWSTR skin : {L"no_such_skin.xml", L"malformed.xml"}) {
    TestWindow window(skin);
    EXPECT_EQ(window.CreateAt(0, 0), nullptr);
    EXPECT_EQ(window.GetHWND(), nullptr);
    EXPECT_FALSE(window.initialized);
    EXPECT_FALSE(toolkit_test::ThreadHasWindowOfClass(L"ToolkitTestWnd"));
  }
}

TEST_F(SkinnedWindow, HitTestingOfCaptionBordersAndButtons) {
  ASSERT_TRUE(m_window.CreateAt(200, 150));
  struct Case {
    POINT pt;
    LRESULT expected;
  };
  const Case cases[] = {
      {{0, 0}, HTTOPLEFT},    {{200, 1}, HTTOP},
      {{399, 0}, HTTOPRIGHT}, {{0, 150}, HTLEFT},
      {{398, 150}, HTRIGHT},  {{1, 299}, HTBOTTOMLEFT},
      {{200, 297}, HTBOTTOM}, {{399, 299}, HTBOTTOMRIGHT},
      {{100, 16}, HTCAPTION},                         // the title label
      {{320, 16}, HTCLIENT},  {{384, 16}, HTCLIENT},  // minbtn, closebtn
      {{200, 100}, HTCLIENT}, {{50, 270}, HTCLIENT},  // body, unnamed button
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m_window.SendMessage(WM_NCHITTEST, 0, ScreenAt(c.pt.x, c.pt.y)), c.expected) << c.pt;
  }
}

TEST_F(SkinnedWindow, FixedSizeSkinHasNoBordersAndNoCaption) {
  TestWindow window(L"fixed_size.xml");
  ASSERT_TRUE(window.CreateAt(50, 50));
  for (POINT pt : {POINT{0, 0}, POINT{110, 1}, POINT{219, 119}}) {
    POINT screen = pt;
    ::ClientToScreen(window, &screen);
    EXPECT_EQ(window.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTCLIENT) << pt;
  }
  ::DestroyWindow(window);
}

TEST_F(SkinnedWindow, StandardButtonsMinimiseMaximiseRestoreAndClose) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  CControlUI* maxButton = m_window.Find(L"maxbtn");
  CControlUI* restoreButton = m_window.Find(L"restorebtn");

  // A window manager maps a window that was maximised before it took the window over at its
  // normal size (leaving it at the maximised size), and nothing tells the program when that
  // happens: the window is put back and maxbtn clicked again until the window stays maximised, as
  // a player clicks a window already on screen. The manager then answers each request in its own
  // time.
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  ::GetWindowPlacement(m_window, &placement);
  for (int attempt = 0; attempt < 20; ++attempt) {
    Click(352, 16);  // maxbtn
    PumpFor(250);
    if (::IsZoomed(m_window)) break;
    ::SetWindowPlacement(m_window, &placement);
    PumpFor(50);
  }
  ASSERT_TRUE(::IsZoomed(m_window));
  EXPECT_FALSE(maxButton->IsVisible());
  EXPECT_TRUE(restoreButton->IsVisible());
  // Maximised, the top edge drags instead of sizing.
  EXPECT_EQ(m_window.SendMessage(WM_NCHITTEST, 0, ScreenAt(200, 1)), HTCAPTION);

  // The restore button took the maximise button's place at the new width.
  Click(restoreButton->GetPos().left + 5, 16);
  EXPECT_TRUE(PumpUntil([&] { return !::IsZoomed(m_window); }));
  EXPECT_TRUE(maxButton->IsVisible());
  EXPECT_FALSE(restoreButton->IsVisible());
  RECT window;
  const RECT normal = {100, 100, 500, 400};
  PumpUntil([&] {
    ::GetWindowRect(m_window, &window);
    return ::EqualRect(&window, &normal) != FALSE;
  });
  EXPECT_EQ(window, normal);

  Click(320, 16);  // minbtn
  EXPECT_TRUE(PumpUntil([&] { return ::IsIconic(m_window) != FALSE; }));
  m_window.ShowWindow(true, true);
  EXPECT_FALSE(::IsIconic(m_window));

  Click(384, 16);  // closebtn
  EXPECT_FALSE(::IsWindow(m_window.GetHWND()));
  EXPECT_EQ(m_window.GetHWND(), nullptr);
  auto clicks = m_window.clicks;
  clicks.erase(std::unique(clicks.begin(), clicks.end()), clicks.end());  // maxbtn, maybe again
  EXPECT_EQ(clicks, (std::vector<std::wstring>{L"maxbtn", L"restorebtn", L"minbtn", L"closebtn"}));
}

TEST_F(SkinnedWindow, SystemMaximiseAlsoSwapsTheButtons) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  ::ShowWindow(m_window, SW_MAXIMIZE);
  EXPECT_FALSE(m_window.Find(L"maxbtn")->IsVisible());
  EXPECT_TRUE(m_window.Find(L"restorebtn")->IsVisible());
  ::ShowWindow(m_window, SW_RESTORE);
  EXPECT_TRUE(m_window.Find(L"maxbtn")->IsVisible());
  EXPECT_FALSE(m_window.Find(L"restorebtn")->IsVisible());
}

TEST_F(SkinnedWindow, ShowingAMaximisedWindowAgainKeepsItMaximised) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  ::ShowWindow(m_window, SW_MAXIMIZE);
  m_window.ShowWindow(false, true);
  m_window.ShowWindow(true, true);
  EXPECT_TRUE(::IsWindowVisible(m_window));
  EXPECT_TRUE(::IsZoomed(m_window));
}

// What the window asks of the system; where Wine then puts a maximised window
// varies with the load of the X server, so the window's own answer is checked.
TEST_F(SkinnedWindow, MaximisesOverTheWorkAreaAndKeepsTheSkinsMinimumSize) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  MINMAXINFO info = {};
  m_window.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  EXPECT_EQ(info.ptMaxPosition.x, work.left - monitor.rcMonitor.left);
  EXPECT_EQ(info.ptMaxPosition.y, work.top - monitor.rcMonitor.top);
  EXPECT_EQ(info.ptMaxSize.x, work.right - work.left);
  EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top);
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 150);
}

TEST_F(SkinnedWindow, ButtonClicksOnlyOnReleaseInside) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  auto* unnamed = static_cast<CButtonUI*>(m_window.PaintManager().FindControl(POINT{50, 270}));
  ASSERT_TRUE(unnamed && unnamed->GetText() == L"Unnamed");

  m_window.SendMessage(WM_MOUSEMOVE, 0, At(50, 270));
  EXPECT_EQ(unnamed->GetState(), CButtonUI::State::Hot);
  m_window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(50, 270));
  EXPECT_EQ(unnamed->GetState(), CButtonUI::State::Pushed);
  EXPECT_EQ(::GetCapture(), m_window.GetHWND());
  // Dragged off while held: no longer pushed, and no click on release outside.
  m_window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(200, 100));
  EXPECT_EQ(unnamed->GetState(), CButtonUI::State::Normal);
  m_window.SendMessage(WM_LBUTTONUP, 0, At(200, 100));
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_TRUE(m_window.clicks.empty());

  // Pressed on the body, released on the button: not a click either.
  m_window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 100));
  m_window.SendMessage(WM_LBUTTONUP, 0, At(50, 270));
  EXPECT_TRUE(m_window.clicks.empty());

  Click(50, 270);
  EXPECT_EQ(m_window.clicks, std::vector<std::wstring>{L""});  // the unnamed button reaches OnClick
  EXPECT_EQ(unnamed->GetState(), CButtonUI::State::Hot);
  m_window.SendMessage(WM_MOUSELEAVE);
  EXPECT_EQ(unnamed->GetState(), CButtonUI::State::Normal);
}

// Under Wine a focus change that only passes through another window of the program (as the window
// manager settles windows just shown) cancels the mode of the foreground window: that must not
// cost the player the click they are in the middle of. Another window taking the mouse does.
TEST_F(SkinnedWindow, APressOutlastsACancelButNotAnotherWindowTakingTheMouse) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  const HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       nullptr, nullptr);
  ASSERT_TRUE(other);
  auto* unnamed = static_cast<CButtonUI*>(m_window.PaintManager().FindControl(POINT{50, 270}));
  struct Case {
    const char* name;
    void (*interrupt)(HWND window, HWND other);
    bool clicks;
  };
  const Case cases[] = {
      {"cancel", [](HWND window, HWND) { ::SendMessageW(window, WM_CANCELMODE, 0, 0); }, true},
      {"another window takes the mouse", [](HWND, HWND other) { ::SetCapture(other); }, false},
      {"cancel, then the mouse leaves",
       [](HWND window, HWND) {
         ::SendMessageW(window, WM_CANCELMODE, 0, 0);
         ::SendMessageW(window, WM_MOUSELEAVE, 0, 0);
       },
       false},
  };
  for (const Case& c : cases) {
    m_window.clicks.clear();
    m_window.SendMessage(WM_MOUSEMOVE, 0, At(50, 270));
    m_window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(50, 270));
    c.interrupt(m_window.GetHWND(), other);
    EXPECT_NE(::GetCapture(), m_window.GetHWND()) << c.name;
    EXPECT_EQ(unnamed->GetState(), c.clicks ? CButtonUI::State::Pushed : CButtonUI::State::Normal)
        << c.name;
    ::ReleaseCapture();
    m_window.SendMessage(WM_LBUTTONUP, 0, At(50, 270));
    EXPECT_EQ(m_window.clicks.size(), c.clicks ? 1u : 0u) << c.name;
  }
  ::DestroyWindow(other);
}

TEST_F(SkinnedWindow, PaintsBackgroundsAndButtonStates) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  EXPECT_EQ(m_window.SendMessage(WM_ERASEBKGND, 0, 0), 1);  // painting covers every pixel
  // The body's image is missing: its colour shows and the window still paints.
  EXPECT_EQ(PixelAt(200, 100), RGB(0x00, 0xFF, 0x00));
  EXPECT_EQ(PixelAt(100, 16), RGB(0x30, 0x38, 0x40));  // caption bar
  EXPECT_EQ(PixelAt(370, 2), RGB(0x30, 0x38, 0x40));   // close button, normal
  m_window.SendMessage(WM_MOUSEMOVE, 0, At(384, 16));
  EXPECT_EQ(PixelAt(370, 2), RGB(0xE8, 0x11, 0x23));  // hot
  m_window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(384, 16));
  EXPECT_EQ(PixelAt(370, 2), RGB(0x80, 0x00, 0x00));  // pushed
  m_window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(200, 100));
  EXPECT_EQ(PixelAt(370, 2), RGB(0x30, 0x38, 0x40));  // dragged off
  m_window.SendMessage(WM_LBUTTONUP, 0, At(200, 100));
}

TEST_F(SkinnedWindow, PaintsImagesWithTheirAlpha) {
  TestWindow window(L"with_image.xml");
  ASSERT_TRUE(window.CreateAt(0, 0));
  // The 2x2 image stretched over 64x64: red, green / blue, transparent over white.
  EXPECT_EQ(PrintedPixelAt(window, {64, 64}, 8, 8), RGB(0xFF, 0, 0));
  EXPECT_EQ(PrintedPixelAt(window, {64, 64}, 56, 8), RGB(0, 0xFF, 0));
  EXPECT_EQ(PrintedPixelAt(window, {64, 64}, 8, 56), RGB(0, 0, 0xFF));
  EXPECT_EQ(PrintedPixelAt(window, {64, 64}, 56, 56), RGB(0xFF, 0xFF, 0xFF));
  ::DestroyWindow(window);
}

TEST_F(SkinnedWindow, OnAMonitorOfAnotherDpiTheSkinIsLaidOutAgainInTheSuggestedRectangle) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  const UINT dpi = m_window.PaintManager().GetDpi();
  ASSERT_EQ(dpi, velmora::kBaseDpi) << "this test starts at 100 %";
  // What Windows sends as the window reaches a monitor at 200 %: the DPI and the rectangle it
  // suggests there, twice the size.
  RECT suggested = {150, 120, 950, 720};
  m_window.SendMessage(WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  PumpMessages();
  EXPECT_EQ(m_window.PaintManager().GetDpi(), 192u);
  RECT window;
  ::GetWindowRect(m_window, &window);
  EXPECT_EQ(window, suggested);
  EXPECT_EQ(m_window.Find(L"closebtn")->GetPos(), (RECT{736, 0, 800, 64}));
  EXPECT_EQ(m_window.Find(L"body")->GetPos(), (RECT{0, 64, 800, 512}));
  // The caption and the borders are twice as deep, and so is the text.
  EXPECT_EQ(m_window.SendMessage(WM_NCHITTEST, 0, ScreenAt(200, 50)), HTCAPTION);
  EXPECT_EQ(m_window.SendMessage(WM_NCHITTEST, 0, ScreenAt(200, 6)), HTTOP);
  LOGFONTW font = {};
  ASSERT_TRUE(::GetObjectW(m_window.PaintManager().GetFont(-1), sizeof(font), &font));
  EXPECT_EQ(font.lfHeight, -24);
}

TEST_F(SkinnedWindow, AboveNinetySixDpiAnImageIsDrawnFromItsDoubleSizeVariant) {
  TestWindow window(L"with_image.xml");
  ASSERT_TRUE(window.CreateAt(0, 0));
  CPaintManagerUI& manager = window.PaintManager();
  ASSERT_EQ(manager.GetImage(L"art.png")->size, (SIZE{2, 2}));
  RECT suggested = {0, 0, 96, 96};
  window.SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  // The fixture's art@2x.png is 4x4 and all yellow; art.png has no yellow at all.
  EXPECT_EQ(manager.GetImage(L"art.png")->size, (SIZE{4, 4}));
  EXPECT_EQ(PrintedPixelAt(window, {96, 96}, 48, 48), RGB(0xFF, 0xFF, 0));
  ::DestroyWindow(window);
}

TEST_F(SkinnedWindow, DestroyingTheWindowKeepsTheObject) {
  ASSERT_TRUE(m_window.CreateAt(0, 0));
  ::DestroyWindow(m_window);
  EXPECT_EQ(m_window.GetHWND(), nullptr);
  EXPECT_EQ(m_window.Find(L"closebtn"), nullptr);  // the tree went with the window
  EXPECT_TRUE(m_window.GetSkinFile() == L"standard.xml");
  // The same object can make a window again.
  m_window.initialized = false;
  ASSERT_TRUE(m_window.CreateAt(0, 0));
  EXPECT_TRUE(m_window.initialized);
  EXPECT_NE(m_window.Find(L"closebtn"), nullptr);
}

// Two C++ classes under one window class name: each window reaches its own object.
class OtherTestWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  void InitWindow() override { otherInitialized = true; }
  bool otherInitialized = false;
};

TEST_F(SkinnedWindow, TwoClassesShareOneWindowClassName) {
  TestWindow first(L"standard.xml", L"SharedName");
  OtherTestWindow second(L"fixed_size.xml", L"SharedName");
  ASSERT_TRUE(first.CreateAt(0, 0));
  ASSERT_TRUE(second.CreateAt(500, 0));
  EXPECT_TRUE(first.initialized);
  EXPECT_TRUE(second.otherInitialized);
  EXPECT_FALSE(second.initialized);
  wchar_t name[64];
  for (HWND hWnd : {first.GetHWND(), second.GetHWND()}) {
    ::GetClassNameW(hWnd, name, 64);
    EXPECT_EQ(std::wstring(name), L"SharedName");
  }
  EXPECT_NE(first.Find(L"closebtn"), nullptr);
  EXPECT_EQ(second.Find(L"closebtn"), nullptr);
  ::DestroyWindow(first);
  ::DestroyWindow(second);
}

TEST_F(SkinnedWindow, ShowModalEndsWhenTheWindowCloses) {
  TestWindow owner(L"fixed_size.xml");
  ASSERT_TRUE(owner.CreateAt(0, 0));
  ASSERT_TRUE(m_window.CreateAt(100, 100, owner));
  static bool ownerEnabledDuringLoop;
  ownerEnabledDuringLoop = true;
  m_window.onApp = [](TestWindow& window) {
    ownerEnabledDuringLoop = ::IsWindowEnabled(::GetWindow(window, GW_OWNER)) != FALSE;
    window.Close(42);
  };
  m_window.PostMessage(WM_APP);
  EXPECT_EQ(m_window.ShowModal(), 42u);
  EXPECT_FALSE(ownerEnabledDuringLoop);
  EXPECT_TRUE(::IsWindowEnabled(owner));
  EXPECT_EQ(m_window.GetHWND(), nullptr);
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  ::DestroyWindow(owner);
}

TEST_F(SkinnedWindow, ShowModalEndsOnTheQuitMessageAndPassesItOn) {
  ASSERT_TRUE(m_window.CreateAt(100, 100));
  m_window.onApp = [](TestWindow&) { ::PostQuitMessage(7); };
  m_window.PostMessage(WM_APP);
  m_window.ShowModal();
  EXPECT_TRUE(::IsWindow(m_window.GetHWND()));  // the loop ended, the window lives on
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(SkinnedWindow, CentresOnTheWorkArea) {
  ASSERT_TRUE(m_window.CreateAt(0, 0));
  m_window.CenterWindow();
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT window;
  ::GetWindowRect(m_window, &window);
  const RECT& work = monitor.rcWork;
  EXPECT_EQ(window.left, work.left + (work.right - work.left - 400) / 2);
  EXPECT_EQ(window.top, work.top + (work.bottom - work.top - 300) / 2);
}

}  // namespace
