/*
 * Shows and hides one tracking tooltip whose position is set by the program instead of by the
 * control. The tool is registered on the first Show, and later calls update its text, move it and
 * activate it.
 */
#include "tool_tip.h"

#include "base/dpi.h"

namespace DuiLib {
namespace {

// The cursor is about this tall at 96 DPI; the tip goes below it.
constexpr int kCursorHeight = 20;

}  // namespace

ToolTipWindow::ToolTipWindow(HWND hWndOwner)
    : m_hWndOwner(hWndOwner),
      m_hWnd(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hWndOwner, nullptr,
                               nullptr, nullptr)) {}

ToolTipWindow::~ToolTipWindow() {
  // Destroying the owner also destroys its owned windows, so the tooltip may already be gone.
  if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

TTTOOLINFOW ToolTipWindow::ToolInfo() const {
  TTTOOLINFOW info = {};
  // The smaller record that every version of the common controls accepts.
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
  info.hwnd = m_hWndOwner;
  // The control finds a tool by hwnd and uId together, so every message must carry the same pair.
  info.uId = reinterpret_cast<UINT_PTR>(m_hWndOwner);
  info.lpszText = const_cast<LPWSTR>(m_sText.GetData());
  return info;
}

void ToolTipWindow::Show(const CDuiString& text, POINT ptScreen) {
  if (!m_hWnd) return;
  // Stored before ToolInfo is built, because the record points into m_sText.
  m_sText = text;
  TTTOOLINFOW info = ToolInfo();
  if (!m_bAdded) {
    // Stays false if adding fails, so the next Show tries again and Hide does nothing.
    m_bAdded = ::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != FALSE;
  } else {
    ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  }
  ::SendMessageW(
      m_hWnd, TTM_TRACKPOSITION, 0,
      MAKELPARAM(ptScreen.x,
                 ptScreen.y + velmora::ScaleToDpi(kCursorHeight, velmora::WindowDpi(m_hWndOwner))));
  ::SendMessageW(m_hWnd, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

void ToolTipWindow::Hide() {
  if (!m_bAdded) return;
  TTTOOLINFOW info = ToolInfo();
  ::SendMessageW(m_hWnd, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
}

}  // namespace DuiLib
