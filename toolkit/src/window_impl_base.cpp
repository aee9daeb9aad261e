/*
 * Gives a window a frame drawn by its skin and routes its messages. HandleMessage offers a message
 * to a built-in hook, then to HandleCustomMessage, then to the paint manager and last to
 * CWindowWnd, stopping at the first that handles it. OnCreate prepares the rest: it binds
 * m_PaintManager to the window and attaches the control tree, and the frame hooks later read
 * caption, sizing borders and minimum size from that manager. Clicks on the caption buttons arrive
 * through Notify and become system commands.
 */
#include "duilib/window_impl_base.h"

#include <windowsx.h>

#include "base/log.h"
#include "duilib/dialog_builder.h"
#include "window_geometry.h"

namespace DuiLib {

DUI_BEGIN_MESSAGE_MAP(WindowImplBase, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

void WindowImplBase::OnFinalMessage(HWND) { m_PaintManager.Reset(); }

void WindowImplBase::Notify(TNotifyUI& msg) { NotifyPump(msg); }

void WindowImplBase::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString& name = msg.pSender->GetName();
  if (name == L"closebtn") {
    // Close only posts WM_CLOSE, so this handler returns before the window is destroyed.
    Close();
  } else if (name == L"minbtn") {
    // Sent through the window procedure, so it reaches OnSysCommand, which also updates the
    // maximise and restore buttons.
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == L"maxbtn") {
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (name == L"restorebtn") {
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  }
}

UINT WindowImplBase::GetClassStyle() const { return CS_DBLCLKS; }

CControlUI* WindowImplBase::CreateControl(LPCTSTR) { return nullptr; }

// The filter that OnCreate registers with the paint manager. Only Return and Escape are offered to
// ResponseDefaultKeyEvent, and a non-zero answer consumes the key; for other messages bHandled
// stays as the caller set it.
LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
  if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    const LRESULT handled = ResponseDefaultKeyEvent(wParam);
    bHandled = handled != FALSE;
    return handled;
  }
  return FALSE;
}

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  // While minimised, the message goes on to the later handlers instead of ending here.
  if (::IsIconic(m_hWnd)) bHandled = FALSE;
  // No frame to redraw; deactivation goes ahead.
  return wParam == FALSE ? TRUE : FALSE;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL&) {
  // The client area is the whole window: the skin draws its own frame.
  return 0;
}

LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&) {
  // The signed macros matter: on a monitor left of the primary one x can be -10, which LOWORD
  // would read as 65526.
  POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::ScreenToClient(m_hWnd, &pt);
  RECT rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  const FrameMetrics frame = {m_PaintManager.GetSizeBox(),
                              static_cast<int>(m_PaintManager.GetCaptionRect().bottom)};
  // Climbs to the nearest ancestor that takes the mouse, so a passive child inside a button still
  // counts as the button. Null at the end means that nothing there wants the mouse and the point
  // may be caption.
  const CControlUI* control = m_PaintManager.FindControl(pt);
  while (control && !control->TakesMouse()) control = control->GetParent();
  return FrameHitTest(rcClient, pt, frame, ::IsZoomed(m_hWnd) != FALSE, control != nullptr);
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
  MaximizedPlacement(monitor.rcMonitor, monitor.rcWork, info->ptMaxPosition, info->ptMaxSize);
  const SIZE minimum = m_PaintManager.GetMinInfo();
  // A minimum of 0 on an axis leaves the system's own limit for that axis.
  if (minimum.cx > 0) info->ptMinTrackSize.x = minimum.cx;
  if (minimum.cy > 0) info->ptMinTrackSize.y = minimum.cy;
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  // Minimising is left out, so the buttons keep the state they had.
  if (wParam == SIZE_MAXIMIZED || wParam == SIZE_RESTORED) SyncMaxRestoreButtons();
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The system uses the low four bits of the command itself, so they are masked off: 0xF063 still
  // counts as SC_CLOSE, 0xF060.
  if ((wParam & 0xFFF0) == SC_CLOSE) {
    bHandled = TRUE;
    SendMessage(WM_CLOSE);
    return 0;
  }
  // Called directly, not by clearing bHandled, because the buttons can be matched only once the
  // command has changed the window. As bHandled stays TRUE, HandleCustomMessage and the paint
  // manager do not see WM_SYSCOMMAND.
  const LRESULT lRes = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
  SyncMaxRestoreButtons();
  return lRes;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
  // Without WS_CAPTION the system never paints a caption of its own over the
  // skin (it does, for instance, when the window text changes).
  const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
  ::SetWindowLongW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

  m_PaintManager.Init(m_hWnd);
  m_PaintManager.AddPreMessageFilter(this);
  CDialogBuilder builder;
  const CDuiString skinFile = GetSkinFolder() + GetSkinFile();
  std::unique_ptr<CControlUI> root = builder.Create(skinFile, this, &m_PaintManager);
  if (!root) {
    velmora::Log("skin", builder.GetLastError().str());
    return -1;  // CreateWindowEx destroys the window and returns null
  }
  // The manager takes over the tree here. SyncMaxRestoreButtons and InitWindow come later because
  // they look for controls in it.
  m_PaintManager.AttachDialog(std::move(root));
  m_PaintManager.AddNotifier(this);
  const SIZE size = builder.GetWindow().size;
  m_PaintManager.SetInitSize(size.cx, size.cy);
  SyncMaxRestoreButtons();
  InitWindow();
  return 0;
}

LRESULT WindowImplBase::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnDpiChanged(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
  // First the scale, so that the size and the layout that the move brings are at the new one.
  m_PaintManager.SetDpi(LOWORD(wParam));
  if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
    ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  using Hook = LRESULT (WindowImplBase::*)(UINT, WPARAM, LPARAM, BOOL&);
  Hook hook = nullptr;
  switch (uMsg) {
    case WM_CREATE:
      hook = &WindowImplBase::OnCreate;
      break;
    case WM_NCACTIVATE:
      hook = &WindowImplBase::OnNcActivate;
      break;
    case WM_NCCALCSIZE:
      hook = &WindowImplBase::OnNcCalcSize;
      break;
    case WM_NCPAINT:
      hook = &WindowImplBase::OnNcPaint;
      break;
    case WM_NCHITTEST:
      hook = &WindowImplBase::OnNcHitTest;
      break;
    case WM_GETMINMAXINFO:
      hook = &WindowImplBase::OnGetMinMaxInfo;
      break;
    case WM_SIZE:
      hook = &WindowImplBase::OnSize;
      break;
    case WM_SYSCOMMAND:
      hook = &WindowImplBase::OnSysCommand;
      break;
    case WM_MOUSEMOVE:
      hook = &WindowImplBase::OnMouseMove;
      break;
    case WM_DPICHANGED:
      hook = &WindowImplBase::OnDpiChanged;
      break;
    default:
      break;
  }
  // A hook starts out as having handled its message and must clear bHandled to pass it on.
  BOOL bHandled = hook != nullptr;
  LRESULT lRes = hook ? (this->*hook)(uMsg, wParam, lParam, bHandled) : 0;
  if (bHandled) return lRes;

  // Set again because a hook may have cleared it. HandleCustomMessage therefore swallows a
  // message, even one it ignores, unless it sets bHandled to FALSE.
  bHandled = TRUE;
  lRes = HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  if (bHandled) return lRes;

  if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM) { return FALSE; }

CDuiString WindowImplBase::GetSkinFolder() { return CDuiString(); }

// Shows one of the two buttons according to the zoom state. A skin may lack either, hence the null
// checks.
void WindowImplBase::SyncMaxRestoreButtons() {
  const bool zoomed = ::IsZoomed(m_hWnd) != FALSE;
  if (CControlUI* maxButton = m_PaintManager.FindControl(L"maxbtn")) maxButton->SetVisible(!zoomed);
  if (CControlUI* restoreButton = m_PaintManager.FindControl(L"restorebtn")) {
    restoreButton->SetVisible(zoomed);
  }
}

}  // namespace DuiLib
