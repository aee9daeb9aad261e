#pragma once

#include <windows.h>
#include <shellapi.h>

// The notification-area icon that stands in for the game window while the boss key hides it.
// Main thread only: the shell delivers the icon's mouse messages to the owner window as
// WM_TRAY_NOTIFY, posted to that thread.
class TrayIcon {
 public:
  // The shell call that adds and deletes icons. Tests pass their own to make the shell refuse.
  using NotifyFunction = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAW data);

  static constexpr UINT kIconId = 102;

  TrayIcon() noexcept;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon for `owner`; true when the shell took it. Calling it again after the shell has
  // lost its icons (Explorer restarted) adds the same icon anew.
  [[nodiscard]] bool Add(HWND owner, HICON icon) noexcept;

  // Deletes the icon if the last Add succeeded; true when the shell deleted it. The record of that
  // Add stays, so a second Remove asks the shell again and fails harmlessly.
  [[nodiscard]] bool Remove() noexcept;

  // The message the shell broadcasts when the taskbar has been (re-)created, Explorer having
  // restarted: every icon must be added again.
  [[nodiscard]] static UINT TaskbarCreatedMessage() noexcept;

  void SetNotifyFunctionForTesting(NotifyFunction notify) noexcept { m_notify = notify; }

 private:
  NotifyFunction m_notify = &Shell_NotifyIconW;
  NOTIFYICONDATAW m_nid;
  bool m_bAdded = false;
};
