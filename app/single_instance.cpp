#include "app/single_instance.h"

#include <string_view>

namespace {

// Local\ is the user's own session: another user's client never counts, and another user cannot
// hold this name for us.
constexpr wchar_t kInstanceMutexName[] = L"Local\\Velmora.Client.SingleInstance";
constexpr std::wstring_view kClientWindowClass = L"XMLWnd";
constexpr std::wstring_view kClientWindowCaption = L"Velmora";

bool HasText(HWND hWnd, int(WINAPI* read)(HWND, LPWSTR, int), std::wstring_view expected) {
  wchar_t text[64] = {};
  const int length = read(hWnd, text, static_cast<int>(std::size(text)));
  return std::wstring_view(text, length > 0 ? static_cast<size_t>(length) : 0) == expected;
}

BOOL CALLBACK MatchClientWindow(HWND hWnd, LPARAM lParam) {
  if (IsWindowVisible(hWnd) && HasText(hWnd, GetClassNameW, kClientWindowClass) &&
      HasText(hWnd, GetWindowTextW, kClientWindowCaption)) {
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

SingleInstance::SingleInstance() {
  m_hMutex = CreateMutexW(nullptr, FALSE, kInstanceMutexName);
  // A name we may not open (ERROR_ACCESS_DENIED) is not a client of ours: start as usual.
  m_bFirst = m_hMutex == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
  if (m_hMutex != nullptr) CloseHandle(m_hMutex);
}

HWND FindVisibleClientWindow() {
  HWND found = nullptr;
  EnumWindows(MatchClientWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool BringRunningClientToFront() {
  const HWND hWnd = FindVisibleClientWindow();
  if (hWnd == nullptr) return false;
  if (IsIconic(hWnd)) ShowWindow(hWnd, SW_RESTORE);
  // The new process was started by the user and so may give the foreground away.
  SetForegroundWindow(hWnd);
  return true;
}
