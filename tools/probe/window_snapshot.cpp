/*
 * Finds windows by class and reads the state of a single one. Both searches pass a Search through
 * the enumeration's LPARAM to a shared callback, which appends the matches in the order Windows
 * delivers them. TakeSnapshot makes separate calls one after another, so a window that changes
 * meanwhile can give fields from different moments.
 */
#include "window_snapshot.h"

namespace probe {

namespace {

constexpr UINT kTextTimeoutMs = 500;  // a hung window must not hang the probe

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(hwnd, name, 256);
  return std::wstring(name, length > 0 ? length : 0);
}

std::wstring CaptionOf(HWND hwnd) {
  // The extra character is room for the terminator; the resize below then cuts the string to what
  // was actually copied.
  std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  caption.resize(GetWindowTextW(hwnd, caption.data(), static_cast<int>(caption.size())));
  return caption;
}

// Sends two messages, each with its own timeout, so a slow window can hold the caller for about a
// second. A timeout and an empty text both give an empty string.
std::wstring AnsweredTextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs,
                           &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kTextTimeoutMs, &copied)) {
    return {};
  }
  // The text may have become shorter since its length was asked, so the copied count decides.
  text.resize(copied);
  return text;
}

RECT ClientRectOnScreen(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  // Maps the rectangle as two points, its top-left and bottom-right corners.
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

struct Search {
  // A reference, so the caller's string must outlive the enumeration.
  const std::wstring& className;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectIfClassMatches(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (search->className.empty() || ClassOf(hwnd) == search->className) {
    search->found.push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

WindowSnapshot TakeSnapshot(HWND hwnd) {
  WindowSnapshot snapshot;
  snapshot.hwnd = hwnd;
  snapshot.className = ClassOf(hwnd);
  snapshot.caption = CaptionOf(hwnd);
  snapshot.text = AnsweredTextOf(hwnd);
  GetWindowRect(hwnd, &snapshot.windowRect);
  snapshot.clientRect = ClientRectOnScreen(hwnd);
  snapshot.visible = IsWindowVisible(hwnd) != FALSE;
  snapshot.style = GetWindowLongW(hwnd, GWL_STYLE);
  snapshot.exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
  snapshot.owner = GetWindow(hwnd, GW_OWNER);
  // Unlike GetParent, this never returns the owner, which has its own field.
  snapshot.parent = GetAncestor(hwnd, GA_PARENT);
  GetWindowThreadProcessId(hwnd, &snapshot.processId);
  return snapshot;
}

std::vector<HWND> TopLevelWindows(const std::wstring& className) {
  Search search{className, {}};
  EnumWindows(CollectIfClassMatches, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> DescendantWindows(HWND root, const std::wstring& className) {
  Search search{className, {}};
  EnumChildWindows(root, CollectIfClassMatches, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace probe
