#pragma once
// A C++ object bound to one native window. The window procedure finds the object
// through the window's user data and calls HandleMessage. Destroying the native
// window never deletes the object: OnFinalMessage is the hook for that, and it
// does nothing by default. Main thread only.

#include <windows.h>

namespace DuiLib {

class CWindowWnd {
 public:
  CWindowWnd() = default;
  virtual ~CWindowWnd() = default;
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  HWND GetHWND() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT: the toolkit's windows pass as handles

  // Null when the native window could not be created (a skinned window whose skin failed).
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle,
              int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
              int cy = CW_USEDEFAULT, HMENU hMenu = NULL);
  void ShowWindow(bool bShow = true, bool bTakeFocus = true);
  // Shows the window and runs a message loop until the window is destroyed or
  // the quit message arrives; the owner is disabled meanwhile. A quit message
  // is posted again so that outer loops end too. Returns the code given to Close.
  UINT ShowModal();
  void Close(UINT nRet = IDOK);
  // Centres on the owner when it is visible, else on the work area; stays inside the work area.
  void CenterWindow();
  void SetIcon(UINT nRes);

  LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

 public:
  virtual LPCTSTR GetWindowClassName() const = 0;
  // An existing class to build this class on (superclassing); null for a class of our own.
  virtual LPCTSTR GetSuperClassName() const;
  virtual UINT GetClassStyle() const;

  virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  virtual void OnFinalMessage(HWND hWnd);

 protected:
  HWND m_hWnd = nullptr;
  WNDPROC m_OldWndProc = ::DefWindowProcW;

 private:
  bool RegisterWindowClass();
  bool RegisterSuperclass();
  static LRESULT CALLBACK __WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};

}  // namespace DuiLib
