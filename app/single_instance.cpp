#include "app/single_instance.h"

#include <string_view>
#include <vector>

#include "base/client_messages.h"

namespace {

// Local\ is the user's own session: another user's client never counts, and another user cannot
// hold this name for us.
constexpr wchar_t kInstanceName[] = L"Local\\Velmora.Client.SingleInstance";
constexpr std::wstring_view kClientWindowClass = L"XMLWnd";
constexpr std::wstring_view kClientWindowCaption = L"Velmora";

bool HasText(HWND hWnd, int(WINAPI* read)(HWND, LPWSTR, int), std::wstring_view expected) {
  wchar_t text[64] = {};
  const int length = read(hWnd, text, static_cast<int>(std::size(text)));
  return std::wstring_view(text, length > 0 ? static_cast<size_t>(length) : 0) == expected;
}

struct ClientWindowSearch {
  DWORD processId;
  std::vector<HWND> found;  // in z-order
};

BOOL CALLBACK CollectClientWindows(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<ClientWindowSearch*>(lParam);
  DWORD processId = 0;
  GetWindowThreadProcessId(hWnd, &processId);
  if (processId == search->processId && HasText(hWnd, GetClassNameW, kClientWindowClass) &&
      HasText(hWnd, GetWindowTextW, kClientWindowCaption)) {
    search->found.push_back(hWnd);
  }
  return TRUE;
}

// Every top-level window of the client process `processId`, shown or hidden.
std::vector<HWND> ClientWindows(DWORD processId) {
  ClientWindowSearch search{processId, {}};
  EnumWindows(CollectClientWindows, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

SingleInstance::SingleInstance()
    : m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                   kInstanceName)) {
  // A name we may not open (ERROR_ACCESS_DENIED) is not a client of ours: start as usual.
  if (!m_mapping) return;
  m_bFirst = GetLastError() != ERROR_ALREADY_EXISTS;
  m_sharedProcessId.reset(
      MapViewOfFile(m_mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(DWORD)));
  if (!m_sharedProcessId) return;
  auto* const sharedProcessId = static_cast<DWORD*>(m_sharedProcessId.get());
  // A second start in the instant between the first's creation and this write reads 0, finds no
  // window and simply ends.
  if (m_bFirst) *sharedProcessId = GetCurrentProcessId();
  m_dwRunningProcessId = *sharedProcessId;
}

HWND FindVisibleClientWindow(DWORD processId) {
  for (HWND hWnd : ClientWindows(processId)) {
    if (IsWindowVisible(hWnd)) return hWnd;
  }
  return nullptr;
}

bool BringClientToFront(DWORD processId) {
  // The new process was started by the player and so may give the foreground away, also to the
  // running client once it shows its window itself.
  if (const HWND hWnd = FindVisibleClientWindow(processId)) {
    if (IsIconic(hWnd)) ShowWindow(hWnd, SW_RESTORE);
    SetForegroundWindow(hWnd);
    return true;
  }
  const std::vector<HWND> hidden = ClientWindows(processId);
  if (hidden.empty()) return false;
  AllowSetForegroundWindow(processId);
  for (HWND hWnd : hidden) PostMessageW(hWnd, ShowClientMessage(), 0, 0);
  return true;
}
