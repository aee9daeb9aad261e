// The program's windows with the shipped skins at the screen's DPI: the same for the player at
// any scale, in the screen's pixels. Run at 100 % with the other tests, and at 150 and 200 % in
// Wine prefixes of their own (dpi_window_tests_at_144_dpi, _192_).

#include <windows.h>

#include <gtest/gtest.h>

#include "base/client_messages.h"
#include "base/dpi.h"
#include "ui/game_geometry.h"
#include "ui/login_geometry.h"
#include "ui/tests/login_window_fixture.h"
#include "window_test_support.h"

namespace {

class DpiWindowTest : public LoginWindowTest {
 protected:
  static void SetUpTestSuite() {
    DuiLib::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    DuiLib::CPaintManagerUI::SetResourcePath((TestsFolder() + L"..\\bin\\skin\\").c_str());
  }
  void SetUp() override {
    LoginWindowTest::SetUp();
    m_dpi = velmora::WindowDpi(m_hLogin);
    ASSERT_EQ(m_dpi, TestRunDpi()) << "the test run's Wine prefix is at another DPI";
  }
  // A length of the skins in this screen's pixels.
  int Px(int units) const { return velmora::ScaleToDpi(units, m_dpi); }
  LRESULT HitTest(HWND window, int x, int y) const {
    POINT screen = {x, y};
    ClientToScreen(window, &screen);
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  }

  UINT m_dpi = velmora::kBaseDpi;
};

TEST_F(DpiWindowTest, TheLoginPairHasItsSkinsSizeControlsCaptionAndOffsetInUnits) {
  const RECT login = WindowRectOf(m_hLogin);
  EXPECT_EQ(RectWidth(login), Px(1100));
  EXPECT_EQ(RectHeight(login), Px(610));
  // The caption buttons: 46 x 32 units each, one unit in from the top and the right.
  DuiLib::CPaintManagerUI& manager = m_login->PaintManager();
  const int right = Px(1100) - Px(1);
  EXPECT_EQ(manager.FindControl(L"closebtn")->GetPos(),
            (RECT{right - Px(46), Px(1), right, Px(1) + Px(32)}));
  EXPECT_EQ(manager.FindControl(L"minbtn")->GetPos(),
            (RECT{right - 2 * Px(46), Px(1), right - Px(46), Px(1) + Px(32)}));
  // The band that drags the window is 48 units deep.
  EXPECT_EQ(HitTest(m_hLogin, Px(300), Px(48) - 1), HTCAPTION);
  EXPECT_EQ(HitTest(m_hLogin, Px(300), Px(48) + 1), HTCLIENT);
  // Text at 12 units, art from the double-size variants above 100 %.
  LOGFONTW font = {};
  ASSERT_TRUE(GetObjectW(manager.GetFont(-1), sizeof(font), &font));
  EXPECT_EQ(font.lfHeight, -Px(12));
  const DuiLib::SkinImage* close = manager.GetImage(L"btn_close.png");
  ASSERT_NE(close, nullptr);
  const SIZE art = m_dpi > velmora::kBaseDpi ? SIZE{92, 64} : SIZE{46, 32};
  EXPECT_EQ(close->size, art);
  // The login browser window, at (490, 215) units from the login window's corner.
  const RECT pair = WindowRectOf(LoginBrowser());
  EXPECT_EQ(pair.left, login.left + Px(490));
  EXPECT_EQ(pair.top, login.top + Px(215));
  EXPECT_EQ(RectWidth(pair), Px(600));
  EXPECT_EQ(RectHeight(pair), Px(380));
}

// Wine keeps one DPI for all its screens, so the move is told as Windows tells it.
TEST_F(DpiWindowTest, OnAMonitorOfAnotherDpiTheLoginPageKeepsItsSizeInUnits) {
  g_simpleHandler->OnBeforeClose(m_loginPage.get());
  RegisterReopenedLoginPage();
  const UINT to = m_dpi == 192 ? velmora::kBaseDpi : 192;
  const RECT from = WindowRectOf(LoginBrowser());
  RECT suggested = {from.left, from.top, from.left + velmora::ScaleToDpi(600, to),
                    from.top + velmora::ScaleToDpi(380, to)};
  SendMessageW(LoginBrowser(), WM_DPICHANGED, MAKEWPARAM(to, to),
               reinterpret_cast<LPARAM>(&suggested));
  RECT page = WindowRectOf(m_pageWindow);
  MapWindowPoints(HWND_DESKTOP, LoginBrowser(), reinterpret_cast<POINT*>(&page), 2);
  EXPECT_EQ(page, LoginPageBrowserRect(to));
}

TEST_F(DpiWindowTest, TheGameWindowIs1440By900UnitsWhereThatFitsTheWorkArea) {
  const std::wstring url = L"http://game.example/?client=2";
  SendMessageW(m_hLogin, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(url.c_str()));
  ASSERT_NE(Game(), nullptr);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ASSERT_TRUE(::PumpUntil([&] { return IsWindowVisible(Game()) != FALSE; }, 10000));
  const RECT game = WindowRectOf(Game());
  // 150 % on 1920 x 1080 has no room for 2160 x 1350 pixels; 200 % on 3840 x 2160 has for 2880 x
  // 1800.
  EXPECT_EQ(RectWidth(game), std::min<int>(Px(1440), RectWidth(work)));
  EXPECT_EQ(RectHeight(game), std::min<int>(Px(900), RectHeight(work)));
  EXPECT_EQ(game, GameWindowStartRect(work, m_dpi));
  // Its caption bar is 32 units deep, and its buttons take the mouse there.
  EXPECT_EQ(HitTest(Game(), Px(100), Px(32) - 1), HTCAPTION);
  EXPECT_EQ(HitTest(Game(), RectWidth(game) - Px(23), Px(16)), HTCLIENT);
}

TEST_F(DpiWindowTest, FullScreenCoversTheScreensPixelsAndTheBarHasItsSizeInUnits) {
  const std::wstring url = L"http://game.example/?client=2";
  SendMessageW(m_hLogin, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(url.c_str()));
  ASSERT_NE(Game(), nullptr);
  ASSERT_TRUE(::PumpUntil([&] { return IsWindowVisible(Game()) != FALSE; }, 10000));
  // "fullscreenbtn" is the fourth 46-unit button from the caption bar's right end.
  const RECT game = WindowRectOf(Game());
  const LPARAM at = MAKELPARAM(RectWidth(game) - Px(46) * 7 / 2, Px(16));
  PostMessageW(Game(), WM_MOUSEMOVE, 0, at);
  PostMessageW(Game(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(Game(), WM_LBUTTONUP, 0, at);
  HWND bar = nullptr;
  // The bar is made hidden and shown at its place and size in one step: shown means placed.
  ASSERT_TRUE(::PumpUntil(
      [&] {
        bar = FindWindowW(L"XMLWnd", L"FormGame");
        return bar && IsWindowVisible(bar);
      },
      10000))
      << "no full-screen bar shown";
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_TRUE(::PumpUntil([&] { return WindowRectOf(Game()) == screen; }, 10000))
      << "the game window is at " << WindowRectOf(Game());
  EXPECT_EQ(RectWidth(WindowRectOf(bar)), Px(210));
  EXPECT_EQ(RectHeight(WindowRectOf(bar)), Px(34));
  // Whatever moves or sizes it meanwhile, in the screen's pixels at this scale: a window manager
  // answering late with the windowed size, or a change of the screen's scale with the rectangle
  // Windows suggests for the window.
  SetWindowPos(Game(), nullptr, Px(240), Px(70), Px(1440), Px(900), SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowRectOf(Game()), screen);
  RECT suggested = {100, 100, 500, 400};
  SendMessageW(Game(), WM_DPICHANGED, MAKEWPARAM(m_dpi, m_dpi),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(WindowRectOf(Game()), screen);
}

}  // namespace
