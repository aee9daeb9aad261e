/*
 * Ties a C++ object to a native window. Create registers the window class if needed and passes the
 * object along; __WndProc stores it in the window's user data on WM_NCCREATE and from then on
 * forwards messages to HandleMessage, until WM_NCDESTROY cuts the link and calls OnFinalMessage.
 * Unhandled messages end at m_OldWndProc, which RegisterSuperclass sets to the procedure of the
 * control being extended. ShowModal runs its own message loop and relies on m_hWnd becoming null
 * to leave it.
 */
#include "duilib/window_wnd.h"

#include "duilib/paint_manager.h"
#include "window_geometry.h"

namespace DuiLib {

LPCTSTR CWindowWnd::GetSuperClassName() const { return nullptr; }

UINT CWindowWnd::GetClassStyle() const { return 0; }

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x,
                        int y, int cx, int cy, HMENU hMenu) {
  const bool registered = GetSuperClassName() ? RegisterSuperclass() : RegisterWindowClass();
  if (!registered) return nullptr;
  // The window procedure binds this object to the window on WM_NCCREATE, so
  // m_hWnd is already set while WM_CREATE runs.
  ::CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent,
                    hMenu, CPaintManagerUI::GetInstance(), this);
  // If WM_CREATE answered -1, WM_NCDESTROY has already reset m_hWnd, so the caller gets null.
  return m_hWnd;
}

bool CWindowWnd::RegisterWindowClass() {
  const HINSTANCE instance = CPaintManagerUI::GetInstance();
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof(existing);
  // One registration per class name: windows of different C++ classes may share
  // a name, and each finds its own object through the window's user data.
  if (::GetClassInfoExW(instance, GetWindowClassName(), &existing)) return true;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = GetClassStyle();
  wc.lpfnWndProc = &CWindowWnd::__WndProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = GetWindowClassName();
  // Another thread may register the name between the check above and this call; the class is there
  // either way, so that counts as success.
  return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CWindowWnd::RegisterSuperclass() {
  const HINSTANCE instance = CPaintManagerUI::GetInstance();
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  if (!::GetClassInfoExW(nullptr, GetSuperClassName(), &wc) &&
      !::GetClassInfoExW(instance, GetSuperClassName(), &wc)) {
    return false;
  }
  // Stored before the early return below: the class is registered once, but every object needs its
  // own copy of the original procedure to call.
  m_OldWndProc = wc.lpfnWndProc;
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof(existing);
  if (::GetClassInfoExW(instance, GetWindowClassName(), &existing)) return true;
  // The remaining fields stay those of the original class, including the extra window bytes its
  // procedure may rely on. GetClassStyle is not consulted here.
  wc.lpfnWndProc = &CWindowWnd::__WndProc;
  wc.hInstance = instance;
  wc.lpszClassName = GetWindowClassName();
  return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LRESULT CALLBACK CWindowWnd::__WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* pThis = nullptr;
  if (uMsg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    pThis = static_cast<CWindowWnd*>(create->lpCreateParams);
    pThis->m_hWnd = hWnd;
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pThis));
  } else {
    pThis = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  }
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when no object is bound
  // yet.
  if (!pThis) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  // The last message of a window. The original procedure runs while the link still stands;
  // OnFinalMessage comes last, and pThis is not used after it.
  if (uMsg == WM_NCDESTROY) {
    const LRESULT lRes = ::CallWindowProcW(pThis->m_OldWndProc, hWnd, uMsg, wParam, lParam);
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    pThis->m_hWnd = nullptr;
    pThis->OnFinalMessage(hWnd);
    return lRes;
  }
  return pThis->HandleMessage(uMsg, wParam, lParam);
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (!::IsWindow(m_hWnd)) return;
  if (!bShow) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    return;
  }
  if (!bTakeFocus) {
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    return;
  }
  // Showing a maximised window again (back from hiding) keeps it maximised;
  // otherwise show normal, which also brings a minimised window back.
  ::ShowWindow(m_hWnd, ::IsZoomed(m_hWnd) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

UINT CWindowWnd::ShowModal() {
  if (!::IsWindow(m_hWnd)) return 0;
  const HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
  ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
  if (hWndOwner) ::EnableWindow(hWndOwner, FALSE);
  UINT nRet = 0;
  bool quit = false;
  WPARAM quitCode = 0;
  MSG msg = {};
  // Destroying the window sets m_hWnd to null in __WndProc, which ends the loop.
  while (::IsWindow(m_hWnd)) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // WM_QUIT is meant for the outer loop too, so its code is kept and posted again once the owner
    // is enabled.
    if (got == 0) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    if (got == -1) break;
    // Close(5) posts WM_CLOSE with 5 in wParam, and ShowModal returns 5. A WM_CLOSE that is sent,
    // as OnSysCommand does, bypasses GetMessageW and leaves nRet at 0.
    if (msg.message == WM_CLOSE && msg.hwnd == m_hWnd) {
      nRet = static_cast<UINT>(msg.wParam);
      // Enabled before the window goes, so that Windows activates the owner
      // rather than some other application.
      if (hWndOwner) ::EnableWindow(hWndOwner, TRUE);
    }
    if (!CPaintManagerUI::TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // Also covers the ways out that brought no posted WM_CLOSE, such as WM_QUIT or a direct
  // DestroyWindow.
  if (hWndOwner) {
    ::EnableWindow(hWndOwner, TRUE);
    ::SetFocus(hWndOwner);
  }
  if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
  return nRet;
}

void CWindowWnd::Close(UINT nRet) {
  if (::IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, WM_CLOSE, nRet, 0);
}

void CWindowWnd::CenterWindow() {
  if (!::IsWindow(m_hWnd)) return;
  RECT rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
  // The work area serves as reference unless a visible owner that is not minimised replaces it; a
  // minimised window's rectangle says nothing useful about where the user sees it.
  RECT rcReference = monitor.rcWork;
  const HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
  if (hWndOwner && ::IsWindowVisible(hWndOwner) && !::IsIconic(hWndOwner)) {
    ::GetWindowRect(hWndOwner, &rcReference);
  }
  const SIZE size = {rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top};
  // The limit is the work area of this window's monitor, even when the owner supplies the
  // reference.
  const POINT topLeft = CenteredTopLeft(size, rcReference, monitor.rcWork);
  ::SetWindowPos(m_hWnd, nullptr, topLeft.x, topLeft.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes) {
  const HINSTANCE instance = CPaintManagerUI::GetInstance();
  const auto load = [&](int metricX, int metricY) {
    return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(nRes), IMAGE_ICON,
                                           ::GetSystemMetrics(metricX), ::GetSystemMetrics(metricY),
                                           LR_SHARED | LR_DEFAULTCOLOR));
  };
  // Icons from a module's resources are shared and never destroyed by us.
  ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(load(SM_CXICON, SM_CYICON)));
  ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(load(SM_CXSMICON, SM_CYSMICON)));
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

// The result says whether the message was queued, not how it was answered.
LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

}  // namespace DuiLib
