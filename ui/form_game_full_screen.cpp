// Full-screen mode of the game window: the primary screen without frame or caption, the browser
// over all of it, and the floating bar that offers the way back.

#include "ui/form_full_screen.h"
#include "ui/form_game.h"
#include "ui/game_geometry.h"
#include "ui/game_window_style.h"

void CDuiFormGame::EnterFullScreen() {
  // The browser covers the caption bar in full screen, but without a browser the button stays
  // reachable; a second entry would save the full-screen placement over the one to go back to.
  if (m_bFullScreen) return;
  const HWND hWnd = GetHWND();
  RECT workArea{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  // First, so that the size and move messages of the steps below already see full-screen mode.
  m_bFullScreen = true;
  m_wpBeforeFullScreen.length = sizeof(m_wpBeforeFullScreen);
  GetWindowPlacement(hWnd, &m_wpBeforeFullScreen);

  const SIZE screen = PrimaryScreenSize();
  // Brings a maximised window back to normal, with the primary screen as its normal rectangle.
  WINDOWPLACEMENT fullScreen{};
  fullScreen.length = sizeof(fullScreen);
  fullScreen.flags = 0;
  fullScreen.showCmd = SW_SHOWNORMAL;
  fullScreen.rcNormalPosition = FullScreenPlacementRect(workArea, screen);
  SetWindowPlacement(hWnd, &fullScreen);
  SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, screen.cx, screen.cy, 0);
  UpdateBrowserLayout();
  OpenFullScreenBar();
}

void CDuiFormGame::OpenFullScreenBar() {
  const HWND hWnd = GetHWND();
  m_pFullScreenBar = std::make_unique<CDuiFormFullScreen>();
  m_pFullScreenBar->Create(hWnd, L"FormGame", kFullScreenBarStyle, kFullScreenBarExStyle,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
  // A pure move: the bar keeps its skin's size and its place in the z-order.
  const POINT start = BarStartPosition(PrimaryScreenSize(), m_PaintManager.GetDpi());
  SetWindowPos(m_pFullScreenBar->GetHWND(), HWND_TOP, start.x, start.y, kBarWidth, kBarHeight,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pFullScreenBar->m_hOwnerWnd = hWnd;
  m_pFullScreenBar->ShowWindow(true, true);
}

void CDuiFormGame::ExitFullScreen() {
  // Also when full screen is already off: the bar may have asked twice. That runs the same steps
  // again with the same placement, and there is no bar left to close.
  const HWND hWnd = GetHWND();
  SetWindowLongW(hWnd, GWL_STYLE, kGameWindowStyle);
  m_bFullScreen = false;
  // Only a placement that was saved: an all-zero one would hide the window.
  if (m_wpBeforeFullScreen.length != 0) SetWindowPlacement(hWnd, &m_wpBeforeFullScreen);
  UpdateBrowserLayout();
  CloseFullScreenBar();
}

void CDuiFormGame::CloseFullScreenBar() {
  if (!m_pFullScreenBar) return;
  // Sent, not posted: the bar's window is gone when this returns, so its object can go too.
  if (const HWND bar = m_pFullScreenBar->GetHWND(); IsWindow(bar)) {
    ::SendMessageW(bar, WM_CLOSE, 0, 0);
  }
  m_pFullScreenBar.reset();
}
