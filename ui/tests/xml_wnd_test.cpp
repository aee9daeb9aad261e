// CXMLWnd: one window class name for every window, the skin file bound for the
// object's life, clicks through each window's own map, and the application
// messages doing nothing in a window that is not their receiver.

#include "ui/xml_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/client_messages.h"
#include "ui/login_page_url.h"
#include "window_test_support.h"

using namespace DuiLib;

namespace {

// A window in the manner of the program's windows: its own notify map with the
// single click entry, and an OnClick that does its own work and then the toolkit's.
class CProbeWnd : public CXMLWnd {
 public:
  CProbeWnd() : CXMLWnd(L"xml_wnd_probe.xml") {}
  void InitWindow() override { initialized = true; }
  void OnClick(TNotifyUI& msg) override {
    clicks.push_back(L"CProbeWnd:" + msg.pSender->GetName().str());
    CXMLWnd::OnClick(msg);
  }
  CPaintManagerUI& PaintManager() { return m_PaintManager; }

  bool initialized = false;
  std::vector<std::wstring> clicks;

 protected:
  DUI_DECLARE_MESSAGE_MAP()
};

DUI_BEGIN_MESSAGE_MAP(CProbeWnd, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

// Derives again without a map of its own: the inherited entry must reach this override.
class CDerivedProbeWnd : public CProbeWnd {
 public:
  void OnClick(TNotifyUI& msg) override {
    clicks.push_back(L"CDerivedProbeWnd:" + msg.pSender->GetName().str());
    CProbeWnd::OnClick(msg);
  }
};

class CSecondProbeWnd : public CXMLWnd {
 public:
  CSecondProbeWnd() : CXMLWnd(L"xml_wnd_probe.xml") {}
  void InitWindow() override { initialized = true; }
  bool initialized = false;
};

class XmlWnd : public ::testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(
        (CPaintManagerUI::GetInstancePath() + L"xml_wnd_skins").GetData());
  }
  void TearDown() override { PumpMessages(); }

  template <typename Window>
  static HWND CreateHidden(Window& window) {
    return window.Create(nullptr, L"probe", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 10, 10);
  }
  static void ClickAt(HWND hWnd, int x, int y) {
    ::SendMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
};

TEST_F(XmlWnd, DifferentWindowClassesShareTheClassNameXMLWnd) {
  CProbeWnd first;
  CSecondProbeWnd second;
  ASSERT_TRUE(CreateHidden(first));
  ASSERT_TRUE(CreateHidden(second));
  EXPECT_TRUE(first.initialized);
  EXPECT_TRUE(second.initialized);
  for (CXMLWnd* window : {static_cast<CXMLWnd*>(&first), static_cast<CXMLWnd*>(&second)}) {
    EXPECT_EQ(std::wstring(window->GetWindowClassName()), L"XMLWnd");
    wchar_t name[32] = {};
    ::GetClassNameW(*window, name, 32);
    EXPECT_EQ(std::wstring(name), L"XMLWnd");
  }
  ::DestroyWindow(first);
  ::DestroyWindow(second);
}

TEST_F(XmlWnd, SkinFileOutlivesTheNativeWindow) {
  CProbeWnd window;
  EXPECT_TRUE(window.GetSkinFile() == L"xml_wnd_probe.xml");  // before any native window
  ASSERT_TRUE(CreateHidden(window));
  ::DestroyWindow(window);
  EXPECT_EQ(window.GetHWND(), nullptr);
  EXPECT_TRUE(window.GetSkinFile() == L"xml_wnd_probe.xml");
  EXPECT_TRUE(window.GetSkinFolder().IsEmpty());
}

TEST_F(XmlWnd, ClickOnAnyButtonReachesTheMostDerivedOnClick) {
  CDerivedProbeWnd window;
  ASSERT_TRUE(CreateHidden(window));
  ClickAt(window, 150, 50);   // "somebtn"
  ClickAt(window, 150, 150);  // the unnamed button
  window.PaintManager().FindControl(L"somebtn")->Activate();
  EXPECT_EQ(window.clicks,
            (std::vector<std::wstring>{L"CDerivedProbeWnd:somebtn", L"CProbeWnd:somebtn",
                                       L"CDerivedProbeWnd:", L"CProbeWnd:",
                                       L"CDerivedProbeWnd:somebtn", L"CProbeWnd:somebtn"}));
  // The toolkit's handling still follows: "closebtn" closes.
  ClickAt(window, 290, 15);
  PumpMessages();
  EXPECT_EQ(window.GetHWND(), nullptr);
}

TEST_F(XmlWnd, ApplicationMessagesDoNothingInAWindowThatIsNotTheirReceiver) {
  CProbeWnd window;
  ASSERT_TRUE(CreateHidden(window));
  ::ShowWindow(window, SW_SHOWNOACTIVATE);
  RECT before;
  ::GetWindowRect(window, &before);
  const LONG style = ::GetWindowLongW(window, GWL_STYLE);
  static const wchar_t kUrl[] = L"http://game.example/play?client=2";
  struct Message {
    UINT number;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Message messages[] = {
      {WM_SHOW_LOGIN, 0, 0},
      {WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(kUrl)},
      {WM_TRAY_NOTIFY, 102, WM_LBUTTONUP},
      {WM_EXIT_FULLSCREEN, 0, 0},
  };
  for (const auto& m : messages) {
    EXPECT_EQ(::SendMessageW(window, m.number, m.wParam, m.lParam),
              ::DefWindowProcW(window, m.number, m.wParam, m.lParam));
    ::PostMessageW(window, m.number, m.wParam, m.lParam);
  }
  PumpMessages();
  RECT after;
  ::GetWindowRect(window, &after);
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_TRUE(::EqualRect(&before, &after));
  EXPECT_EQ(::GetWindowLongW(window, GWL_STYLE), style);
  EXPECT_TRUE(window.clicks.empty());
  ::DestroyWindow(window);
}

TEST(LoginPageUrl, IsThePortalsLoginPageOverHttp) {
  const std::wstring url = LOGIN_PAGE_URL;
  const std::string host = VELMORA_PORTAL_HOST;
  EXPECT_EQ(url, L"http://" + std::wstring(host.begin(), host.end()) + L"/zivorod/vlmr/login/");
}

}  // namespace
