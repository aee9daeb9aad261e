// The boss key: the game window hides at once, taskbar button and all, and an icon in the
// notification area brings it back.

#include "base/log.h"
#include "res/resource.h"
#include "ui/form_game.h"

using namespace DuiLib;

namespace {

[[nodiscard]] bool IsRestoreClick(LPARAM mouseMessage) noexcept {
  return mouseMessage == WM_LBUTTONUP || mouseMessage == WM_LBUTTONDBLCLK;
}

[[nodiscard]] HICON ApplicationIcon() noexcept {
  return LoadIconW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(IDI_VELMORA));
}

}  // namespace

void CDuiFormGame::HideToTray() {
  // m_bBossKeyHidden is already true: hiding deactivates the window, and the activation's layout
  // would show it again.
  if (!m_trayIcon.Add(GetHWND(), ApplicationIcon())) {
    // Without an icon nothing could bring the window back: the login window is hidden too.
    velmora::Log("ui", "the notification area refused the boss key's icon; the game stays shown");
    m_bBossKeyHidden = false;
    return;
  }
  ShowWindow(false, true);
  SetBrowserHidden(true);
}

bool CDuiFormGame::RemoveTrayIcon() { return m_trayIcon.Remove(); }

void CDuiFormGame::OnTrayNotify(LPARAM mouseMessage) {
  // Right clicks, moves and the rest leave the game hidden; the icon id needs no check, there is
  // one icon.
  if (IsRestoreClick(mouseMessage)) RestoreFromTray();
}

void CDuiFormGame::RestoreFromTray() {
  // Before showing, so that the activation that follows lays the browser out.
  m_bBossKeyHidden = false;
  ShowWindow(true, true);
  SetBrowserHidden(IsIconic(GetHWND()) != FALSE);
  // A second restore (the double click after the click) finds the icon gone; that is harmless.
  (void)RemoveTrayIcon();
}

void CDuiFormGame::ToggleBossKey() {
  if (!IsWindowVisible(GetHWND())) {
    RestoreFromTray();
    return;
  }
  // The bar is a window of its own, topmost: it would stay on screen after the game had gone.
  if (m_bFullScreen) ExitFullScreen();
  m_bBossKeyHidden = true;
  HideToTray();
}

void CDuiFormGame::OnTaskbarCreated() {
  // Explorer restarted and lost its icons. A hidden game needs its icon back, or the way back.
  if (!m_bBossKeyHidden) return;
  if (!m_trayIcon.Add(GetHWND(), ApplicationIcon())) {
    velmora::Log("ui", "the restarted notification area refused the icon; the game comes back");
    RestoreFromTray();
  }
}

void CDuiFormGame::OnSecondStart() {
  if (!m_bBossKeyHidden) return;
  RestoreFromTray();
  // The second start allowed this process the foreground.
  SetForegroundWindow(GetHWND());
}

void CDuiFormGame::OnHotkey(WPARAM id) {
  switch (id) {
    case kHotkeyLeaveFullScreen:
      if (m_bFullScreen) ExitFullScreen();
      break;
    case kHotkeyToggleBossKey:
      ToggleBossKey();
      break;
  }
}
