// The game window's modes: windowed, full screen and in the tray. SetMode is the one place that
// changes the mode; everything else here says which mode a player's action asks for, or applies
// one part of a look.

#include "base/log.h"
#include "browser/simple_handler.h"
#include "include/cef_browser.h"
#include "res/resource.h"
#include "ui/form_game.h"
#include "ui/full_screen_bar.h"
#include "ui/game_geometry.h"
#include "ui/game_window_style.h"

using namespace DuiLib;

namespace {

[[nodiscard]] SIZE PrimaryScreenSize() noexcept {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The normal state, on the primary screen. A placement's rectangle is in work-area coordinates.
[[nodiscard]] WINDOWPLACEMENT PrimaryScreenPlacement() noexcept {
  RECT workArea{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  placement.flags = 0;
  placement.showCmd = SW_SHOWNORMAL;
  placement.rcNormalPosition = FullScreenPlacementRect(workArea, PrimaryScreenSize());
  return placement;
}

[[nodiscard]] bool IsRestoreClick(LPARAM mouseMessage) noexcept {
  return mouseMessage == WM_LBUTTONUP || mouseMessage == WM_LBUTTONDBLCLK;
}

[[nodiscard]] HICON ApplicationIcon() noexcept {
  return LoadIconW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(IDI_VELMORA));
}

}  // namespace

void CDuiFormGame::SetMode(GameWindowMode mode) {
  // A request for the mode in force changes nothing: the bar may ask twice to leave full screen,
  // and the double click follows the click on the icon.
  if (mode == m_mode) return;
  const GameWindowLook from = Look();
  const GameWindowLook to = LookOf(mode, IsIconic(GetHWND()) != FALSE);
  // The icon is the only way back from the tray (the login window is hidden too): a shell that
  // refuses it leaves the game as it was.
  if (to.trayIcon && !from.trayIcon && !AddTrayIcon()) {
    velmora::Log("ui", "the notification area refused the boss key's icon; the game stays shown");
    return;
  }
  if (to.coversScreen && !from.coversScreen) {
    m_wpBeforeFullScreen.length = sizeof(m_wpBeforeFullScreen);
    GetWindowPlacement(GetHWND(), &m_wpBeforeFullScreen);
  }
  // Before the window changes: the move, size and activation messages of the steps below already
  // see the new mode.
  m_mode = mode;
  if (to.coversScreen != from.coversScreen) ApplyFrame(to);
  ApplyVisibility(from.shown, to.shown);
  // After showing: a window that was minimised when it went into the tray comes back restored.
  SetBrowserHidden(Look().browserHidden);
  if (to.fullScreenBar != from.fullScreenBar) {
    to.fullScreenBar ? OpenFullScreenBar() : CloseFullScreenBar();
  }
  if (from.trayIcon && !to.trayIcon) (void)RemoveTrayIcon();
}

GameWindowLook CDuiFormGame::Look() const { return LookOf(m_mode, IsIconic(GetHWND()) != FALSE); }

void CDuiFormGame::EnterFullScreen() { SetMode(GameWindowMode::kFullScreen); }

void CDuiFormGame::ExitFullScreen() {
  // Only full screen is left this way: a late request must not bring a hidden game back.
  if (IsFullScreen()) SetMode(GameWindowMode::kWindowed);
}

void CDuiFormGame::HideToTray() { SetMode(GameWindowMode::kInTray); }

void CDuiFormGame::RestoreFromTray() {
  if (m_mode == GameWindowMode::kInTray) SetMode(GameWindowMode::kWindowed);
}

void CDuiFormGame::ToggleBossKey() {
  if (m_mode == GameWindowMode::kInTray) {
    RestoreFromTray();
  } else {
    HideToTray();
  }
}

void CDuiFormGame::OnTrayNotify(LPARAM mouseMessage) {
  // Right clicks, moves and the rest leave the game hidden; the icon id needs no check, there is
  // one icon.
  if (IsRestoreClick(mouseMessage)) RestoreFromTray();
}

void CDuiFormGame::OnTaskbarCreated() {
  // Explorer restarted and lost its icons. A hidden game needs its icon back, or the way back.
  if (!Look().trayIcon || AddTrayIcon()) return;
  velmora::Log("ui", "the restarted notification area refused the icon; the game comes back");
  RestoreFromTray();
}

void CDuiFormGame::OnSecondStart() {
  if (m_mode != GameWindowMode::kInTray) return;
  RestoreFromTray();
  // The second start allowed this process the foreground.
  SetForegroundWindow(GetHWND());
}

void CDuiFormGame::OnHotkey(WPARAM id) {
  switch (id) {
    case kHotkeyLeaveFullScreen:
      ExitFullScreen();
      break;
    case kHotkeyToggleBossKey:
      ToggleBossKey();
      break;
  }
}

void CDuiFormGame::ApplyFrame(const GameWindowLook& look) {
  const HWND hWnd = GetHWND();
  if (look.coversScreen) {
    // Back to the normal state first, with the primary screen as its rectangle: a maximised
    // window would keep its maximised size.
    const WINDOWPLACEMENT placement = PrimaryScreenPlacement();
    SetWindowPlacement(hWnd, &placement);
    SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(look.style));
    const RECT screen = FullScreenRect(PrimaryScreenSize());
    SetWindowPos(hWnd, HWND_NOTOPMOST, screen.left, screen.top, RectWidth(screen),
                 RectHeight(screen), 0);
  } else {
    SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(look.style));
    // Position, size and the maximised state the window had on the way in.
    SetWindowPlacement(hWnd, &m_wpBeforeFullScreen);
  }
  UpdateBrowserLayout();
}

void CDuiFormGame::KeepFullScreenFrame(WINDOWPOS& pos) const {
  // In the screen's own pixels, at any scale: the rectangle Windows suggests on a change of DPI is
  // bent back too, while the skin takes the new DPI. Minimising is the player's, in full screen
  // too.
  if (IsFullScreen() && !IsIconic(GetHWND()))
    KeepOnScreen(pos, FullScreenRect(PrimaryScreenSize()));
}

void CDuiFormGame::ApplyVisibility(bool wasShown, bool shown) {
  if (!shown) {
    ShowWindow(false, true);
  } else if (!wasShown) {
    // Back from the tray: activated, and maximised again if it was.
    ShowWindow(true, true);
  } else {
    // Shown all along, but the frame may have taken the full-screen style, which lacks WS_VISIBLE.
    ::ShowWindow(GetHWND(), SW_SHOW);
  }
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

void CDuiFormGame::CloseFullScreenBar() {
  if (!m_pFullScreenBar) return;
  // Sent, not posted: the bar's window is gone when this returns, so its object can go too.
  if (const HWND bar = m_pFullScreenBar->GetHWND(); IsWindow(bar)) {
    ::SendMessageW(bar, WM_CLOSE, 0, 0);
  }
  m_pFullScreenBar.reset();
}

bool CDuiFormGame::AddTrayIcon() { return m_trayIcon.Add(GetHWND(), ApplicationIcon()); }

bool CDuiFormGame::RemoveTrayIcon() { return m_trayIcon.Remove(); }

void CDuiFormGame::SetBrowserHidden(bool hidden) {
  if (hidden == m_bBrowserHidden) return;
  const CefRefPtr<CefBrowser> browser = m_handler->GetFirstBrowser();
  const CefRefPtr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr;
  if (!host) return;
  m_bBrowserHidden = hidden;
  host->WasHidden(hidden);
}
