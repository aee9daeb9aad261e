// Windows forms of the process arguments and of a browser's window.
#ifndef CEF_INCLUDE_INTERNAL_CEF_WIN_H_
#define CEF_INCLUDE_INTERNAL_CEF_WIN_H_

#include <windows.h>

#include <cstring>

#include "include/internal/cef_string.h"
#include "include/internal/cef_types_win.h"

typedef cef_window_handle_t CefWindowHandle;
typedef cef_cursor_handle_t CefCursorHandle;
typedef cef_event_handle_t CefEventHandle;

// CefExecuteProcess and CefInitialize leave this parameter unnamed and never read it, so a null
// instance makes no difference to them.
class CefMainArgs : public cef_main_args_t {
 public:
  CefMainArgs() { instance = nullptr; }
  explicit CefMainArgs(HINSTANCE hInstance) { instance = hInstance; }
};

// How a browser's window is made. The program uses the child form: a window
// of the browser's own inside a parent, at a rectangle in the parent's client
// coordinates.
class CefWindowInfo : public cef_window_info_t {
 public:
  // The zeroed name has no text and no `dtor`, so the destructor can clear it even if no name was
  // ever set.
  CefWindowInfo() {
    std::memset(static_cast<cef_window_info_t*>(this), 0, sizeof(cef_window_info_t));
  }
  // Zeroes the record first, because the assignment begins by clearing `window_name` and would
  // otherwise free through an uninitialised pointer.
  CefWindowInfo(const CefWindowInfo& r) : CefWindowInfo() { *this = r; }
  CefWindowInfo& operator=(const CefWindowInfo& r);
  ~CefWindowInfo() { cef_string_clear(&window_name); }

  // Turns the rectangle's edges into a size: left 10, top 20, right 810, bottom 620 gives 800 by
  // 600 at (10, 20). Fields not assigned here keep their earlier values.
  void SetAsChild(CefWindowHandle parent, RECT windowRect) {
    style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
    parent_window = parent;
    x = windowRect.left;
    y = windowRect.top;
    width = windowRect.right - windowRect.left;
    height = windowRect.bottom - windowRect.top;
  }

  // Windows picks the place and size. The title is copied, so `windowName` need not outlive the
  // call.
  void SetAsPopup(CefWindowHandle parent, const CefString& windowName) {
    style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
    parent_window = parent;
    x = y = width = height = CW_USEDEFAULT;
    cef_string_set(windowName.c_str(), windowName.length(), &window_name, 1);
  }

  void SetAsWindowless(CefWindowHandle parent, bool transparent) {
    windowless_rendering_enabled = 1;
    parent_window = parent;
    transparent_painting_enabled = transparent ? 1 : 0;
  }
};

inline CefWindowInfo& CefWindowInfo::operator=(const CefWindowInfo& r) {
  // Without this test, self-assignment would free the name before copying it.
  if (&r == this) return *this;
  cef_string_clear(&window_name);
  std::memcpy(static_cast<cef_window_info_t*>(this), static_cast<const cef_window_info_t*>(&r),
              sizeof(cef_window_info_t));
  // After the byte copy, `window_name` points at the text of `r`. It is zeroed, not cleared,
  // because cef_string_set clears its output first and would free text that `r` still owns.
  std::memset(&window_name, 0, sizeof(window_name));
  cef_string_set(r.window_name.str, r.window_name.length, &window_name, 1);
  return *this;
}

#endif  // CEF_INCLUDE_INTERNAL_CEF_WIN_H_
