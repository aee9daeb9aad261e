#include "ui/tray_icon.h"

#include <cwchar>
#include <iterator>

#include "base/client_messages.h"

namespace {

constexpr wchar_t kTip[] = L"Velmora";

}  // namespace

// The full current structure: the shell reads the members of every version up to it.
static_assert(sizeof(NOTIFYICONDATAW) == 956);

TrayIcon::TrayIcon() noexcept : m_nid{} { m_nid.cbSize = sizeof(m_nid); }

bool TrayIcon::Add(HWND owner, HICON icon) noexcept {
  m_nid.hWnd = owner;
  m_nid.uID = kIconId;
  m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_nid.uCallbackMessage = WM_TRAY_NOTIFY;
  m_nid.hIcon = icon;
  wcsncpy(m_nid.szTip, kTip, std::size(m_nid.szTip) - 1);
  m_bAdded = m_notify(NIM_ADD, &m_nid) != FALSE;
  return m_bAdded;
}

bool TrayIcon::Remove() noexcept {
  if (!m_bAdded) return false;
  // The id and window name the icon; nothing else is being changed.
  m_nid.uFlags = 0;
  return m_notify(NIM_DELETE, &m_nid) != FALSE;
}

UINT TrayIcon::TaskbarCreatedMessage() noexcept {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}
