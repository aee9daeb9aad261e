#pragma once
// A skinned window for tests, on a fixture skin, recording what reaches it.

#include <UIlib.h>

#include <string>
#include <vector>

#include "window_test_support.h"

namespace toolkit_test {

// Points the toolkit at this executable and the fixture skins beside it.
inline void UseFixtureSkins() {
  DuiLib::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
  DuiLib::CPaintManagerUI::SetResourcePath(
      (DuiLib::CPaintManagerUI::GetInstancePath() + L"toolkit_fixtures").GetData());
}

struct ClassSearch {
  LPCWSTR className;
  bool found;
};
inline BOOL CALLBACK MatchClass(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<ClassSearch*>(lParam);
  wchar_t name[64] = {};
  ::GetClassNameW(hWnd, name, 64);
  search->found = search->found || std::wstring(name) == search->className;
  return TRUE;
}

// Whether this thread has a window of that class (other test processes may have their own).
inline bool ThreadHasWindowOfClass(LPCWSTR className) {
  ClassSearch search = {className, false};
  ::EnumThreadWindows(::GetCurrentThreadId(), &MatchClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The style of the program's game window: popup with caption, frame and caption buttons.
inline constexpr DWORD kFramedPopup = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                      WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                      WS_MAXIMIZEBOX;

class TestWindow : public DuiLib::WindowImplBase {
 public:
  explicit TestWindow(std::wstring skin, LPCTSTR className = L"ToolkitTestWnd")
      : m_skin(std::move(skin)), m_className(className) {}

  HWND CreateAt(int x, int y, HWND owner = nullptr, DWORD style = kFramedPopup) {
    return Create(owner, L"test", style, 0, x, y, CW_USEDEFAULT, CW_USEDEFAULT);
  }
  DuiLib::CPaintManagerUI& PaintManager() { return m_PaintManager; }
  DuiLib::CControlUI* Find(LPCTSTR name) { return m_PaintManager.FindControl(name); }

  LPCTSTR GetWindowClassName() const override { return m_className; }
  DuiLib::CDuiString GetSkinFile() override { return m_skin; }
  void InitWindow() override { initialized = true; }
  void OnClick(DuiLib::TNotifyUI& msg) override {
    clicks.push_back(msg.pSender ? msg.pSender->GetName().str() : L"?");
    WindowImplBase::OnClick(msg);
  }
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
    if (uMsg == WM_APP && onApp) {
      onApp(*this);
      return 0;
    }
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  }

  bool initialized = false;
  std::vector<std::wstring> clicks;
  void (*onApp)(TestWindow&) = nullptr;  // runs on WM_APP

 private:
  std::wstring m_skin;
  LPCTSTR m_className;
};

}  // namespace toolkit_test
