/*
 * Asks whether to keep a file that runs code, and shows the outcome of a download in a bar that is
 * a child of the page's window. ShowDownloadNotice replaces the old bar, builds the new one
 * hidden, attaches its state and controls, and then sizes and shows it; sizing sends WM_SIZE,
 * which makes NoticeProc lay out the controls. No handle to the bar is stored: it is found again
 * by its window class. The bar owns its NoticeState and frees it as it is destroyed.
 */
#include "view/download_prompts.h"

#include "base/dpi.h"
#include "view/download_files.h"
#include "view/page_dialog.h"

namespace engine {

namespace {

// In 96-DPI pixels, at the window's DPI.
constexpr int kNoticeHeight = 30;
constexpr int kButtonWidth = 90;
constexpr int kCloseWidth = 60;
constexpr int kPadding = 4;

// The notice's own state, from its creation to WM_NCDESTROY.
struct NoticeState {
  // Path of the saved file; empty when there is none, and then the Open button is hidden.
  std::wstring file;
};

// Looks among the page window's direct children; null when no bar is up.
HWND FindNotice(HWND page_window) {
  return FindWindowExW(page_window, nullptr, kDownloadNoticeClass, nullptr);
}

// Works from the right edge inward. At 96 DPI in an 800 by 30 bar, Close starts at 736 and Open at
// 642, both 22 high. The text runs from 8 to 638, or to 732 when Open is hidden and its room is
// free.
void LayOut(HWND notice) {
  RECT client;
  GetClientRect(notice, &client);
  const UINT dpi = velmora::WindowDpi(notice);
  const int padding = velmora::ScaleToDpi(kPadding, dpi);
  const int button_width = velmora::ScaleToDpi(kButtonWidth, dpi);
  const int close_width = velmora::ScaleToDpi(kCloseWidth, dpi);
  const int button_height = client.bottom - 2 * padding;
  const int close_x = client.right - padding - close_width;
  const int open_x = close_x - padding - button_width;
  // Its own style: the bar itself may not be shown yet.
  const bool has_open =
      (GetWindowLongW(GetDlgItem(notice, kDownloadNoticeOpenId), GWL_STYLE) & WS_VISIBLE) != 0;
  const int text_right = (has_open ? open_x : close_x) - padding;
  const int text_drop = velmora::ScaleToDpi(4, dpi);  // to the buttons' text line
  MoveWindow(GetDlgItem(notice, kDownloadNoticeTextId), 2 * padding, padding + text_drop,
             text_right - 2 * padding, button_height - text_drop, TRUE);
  MoveWindow(GetDlgItem(notice, kDownloadNoticeOpenId), open_x, padding, button_width,
             button_height, TRUE);
  MoveWindow(GetDlgItem(notice, kDownloadNoticeCloseId), close_x, padding, close_width,
             button_height, TRUE);
}

LRESULT CALLBACK NoticeProc(HWND notice, UINT message, WPARAM wparam, LPARAM lparam) {
  // Set once the window exists; WM_NCCREATE and the first messages come before.
  auto* state = reinterpret_cast<NoticeState*>(GetWindowLongPtrW(notice, GWLP_USERDATA));
  switch (message) {
    // The window's last message, so nothing can need the state afterwards. The state is null if
    // creation failed before it was attached, and deleting null does nothing.
    case WM_NCDESTROY:
      SetWindowLongPtrW(notice, GWLP_USERDATA, 0);
      delete state;
      break;
    // Can arrive during creation, before the controls exist; GetDlgItem then gives null and
    // MoveWindow moves nothing.
    case WM_SIZE:
      LayOut(notice);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wparam) == kDownloadNoticeOpenId && state) OpenFolderOf(state->file);
      // WM_NCDESTROY runs inside this call and frees the state, so the state must not be used
      // after it.
      if (LOWORD(wparam) == kDownloadNoticeCloseId) DestroyWindow(notice);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(notice, message, wparam, lparam);
}

bool RegisterNoticeClass() {
  // The static runs the registration once per process, as a second one for the same class would
  // fail. The result is remembered, so a failure is not retried.
  static const bool registered = [] {
    WNDCLASSEXW notice_class = {};
    notice_class.cbSize = sizeof(notice_class);
    notice_class.lpfnWndProc = NoticeProc;
    notice_class.hInstance = GetModuleHandleW(nullptr);
    notice_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    notice_class.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
    notice_class.lpszClassName = kDownloadNoticeClass;
    return RegisterClassExW(&notice_class) != 0;
  }();
  return registered;
}

// Controls are created with no size, since LayOut places them later by id. For a child window the
// menu parameter carries that id.
HWND AddChild(HWND notice, const wchar_t* window_class, const std::wstring& text, DWORD style,
              int id) {
  HWND child = CreateWindowExW(0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                               0, 0, notice, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  // A stock font belongs to the system and needs no deletion.
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return child;
}

}  // namespace

std::wstring KeepDownloadQuestion(const std::wstring& name, const std::string& url) {
  const std::wstring site = PageSite(url);
  return L"\"" + name + L"\" from " + (site.empty() ? L"this page" : site) +
         L" runs code on your computer when it is opened, and can harm it.\r\n\r\n"
         L"Keep it in your Downloads folder?";
}

std::wstring SavedDownloadNotice(const std::wstring& name) {
  return L"\"" + name + L"\" was saved in your Downloads folder.";
}

std::wstring FailedDownloadNotice(const std::wstring& name) {
  return L"\"" + name + L"\" could not be downloaded.";
}

bool AskToKeepDownload(HWND page_window, const std::wstring& name, const std::string& url) {
  PageDialog dialog;
  dialog.caption = L"Keep this file?";
  dialog.message = KeepDownloadQuestion(name, url);
  dialog.accept_label = L"Keep";
  dialog.cancel_label = L"Discard";
  dialog.cancel_by_default = true;
  return ShowPageDialog(page_window, dialog).accepted;
}

void ShowDownloadNotice(HWND page_window, const std::wstring& text, const std::wstring& file) {
  // Done before anything that can fail, so an outdated bar goes even if the new one cannot be
  // made.
  if (HWND old = FindNotice(page_window)) DestroyWindow(old);
  if (!RegisterNoticeClass()) return;
  // Created without WS_VISIBLE, so the bar first appears with its controls in place.
  HWND notice = CreateWindowExW(0, kDownloadNoticeClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0,
                                0, page_window, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!notice) return;
  // From here the window owns the state; WM_NCDESTROY deletes it.
  SetWindowLongPtrW(notice, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new NoticeState{file}));
  AddChild(notice, L"STATIC", text, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kDownloadNoticeTextId);
  HWND open = AddChild(notice, L"BUTTON", L"Open folder", BS_PUSHBUTTON, kDownloadNoticeOpenId);
  // Must come before PlaceDownloadNotice: the resize there runs LayOut, which reads this button's
  // visible style to decide how wide the text may be.
  if (file.empty()) ShowWindow(open, SW_HIDE);
  AddChild(notice, L"BUTTON", L"Close", BS_PUSHBUTTON, kDownloadNoticeCloseId);
  PlaceDownloadNotice(page_window);
  // Shows the bar without activating it, so the player's input is not pulled away from the page.
  ShowWindow(notice, SW_SHOWNA);
}

void PlaceDownloadNotice(HWND page_window) {
  HWND notice = FindNotice(page_window);
  if (!notice) return;
  RECT client;
  GetClientRect(page_window, &client);
  const int height = velmora::ScaleToDpi(kNoticeHeight, velmora::WindowDpi(page_window));
  // In a client area 600 high at 96 DPI the bar sits at 570. The new size makes NoticeProc lay out
  // the controls again; HWND_TOP keeps the bar above sibling windows.
  SetWindowPos(notice, HWND_TOP, 0, client.bottom - height, client.right, height, SWP_NOACTIVATE);
}

}  // namespace engine
