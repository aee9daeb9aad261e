#include "ui/full_screen_bar.h"

#include "base/client_messages.h"
#include "ui/game_geometry.h"
#include "ui/skin_files.h"

using namespace DuiLib;

DUI_BEGIN_MESSAGE_MAP(CDuiFormFullScreen, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

CDuiFormFullScreen::CDuiFormFullScreen() : CXMLWnd(kFullScreenBarSkin) {}

void CDuiFormFullScreen::InitWindow() {
  SetTimer(GetHWND(), TIMER_ID_BAR_HIDE, TIMER_BAR_HIDE_INTERVAL_MS, nullptr);
}

LRESULT CDuiFormFullScreen::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) AskOwnerToLeaveFullScreen();
      break;
    case WM_TIMER:
      // The hide timer is the only one the bar sets; any other that reaches it hides it too.
      Hide();
      break;
  }
  return result;
}

void CDuiFormFullScreen::OnClick(TNotifyUI& msg) {
  if (msg.pSender->GetName() == L"fullscreenbtn") AskOwnerToLeaveFullScreen();
  WindowImplBase::OnClick(msg);
}

LRESULT CDuiFormFullScreen::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  if (!m_bRevealed) Reveal();
  return 0;
}

void CDuiFormFullScreen::Hide() {
  KillTimer(GetHWND(), TIMER_ID_BAR_HIDE);
  PlaceAt(kBarHiddenOffset);
  m_bRevealed = false;
}

void CDuiFormFullScreen::Reveal() {
  PlaceAt(kBarRevealedOffset);
  m_bRevealed = true;
  // Same id: restarts the count from the reveal.
  SetTimer(GetHWND(), TIMER_ID_BAR_HIDE, TIMER_BAR_HIDE_INTERVAL_MS, nullptr);
}

void CDuiFormFullScreen::PlaceAt(int dy) {
  RECT workArea{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  const RECT bar = BarRect(workArea, dy, m_PaintManager.GetDpi());
  SetWindowPos(GetHWND(), HWND_TOPMOST, bar.left, bar.top, RectWidth(bar), RectHeight(bar),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ShowWindow(true, true);
  UpdateWindow(GetHWND());
}

void CDuiFormFullScreen::AskOwnerToLeaveFullScreen() const {
  // A null window would make this a thread message for whichever loop runs next.
  if (m_hOwnerWnd) ::PostMessageW(m_hOwnerWnd, WM_EXIT_FULLSCREEN, 0, 0);
}
