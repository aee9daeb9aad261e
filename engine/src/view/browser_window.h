// The browser's own child window: paints its ViewSurface, reports its size,
// and turns mouse and keyboard messages into input for the page. It lives on
// the thread that created it (the program's main thread); its messages never
// wait for the engine's callback thread.
#ifndef VELMORA_ENGINE_VIEW_BROWSER_WINDOW_H_
#define VELMORA_ENGINE_VIEW_BROWSER_WINDOW_H_

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "include/cef_base.h"
#include "devtools/protocol.h"
#include "view/view_surface.h"

namespace engine {

// What the window tells its browser; called on the window's thread.
class ViewEvents : public virtual CefBase {
 public:
  // The window's client size in its pixels, and its DPI.
  virtual void OnViewResized(int width, int height, UINT dpi) = 0;
  virtual void OnViewInput(const std::string& method, const devtools::Json& params) = 0;
  // The clipboard's text, for the paste key that follows it.
  virtual void OnViewPaste(const std::wstring& text) = 0;
  // The window's kRunWindowTasks message: run what the engine posted.
  virtual void OnViewTasks(HWND window) = 0;
  virtual void OnViewDestroyed() = 0;
  // A click on one of the notice's buttons, by its place (for a notice of
  // one button, a click anywhere on it).
  virtual void OnViewNoticeButton(size_t button) = 0;
};

// Creates the window as `info` says; it holds `events` until it is
// destroyed. Null when the window cannot be made.
HWND CreateBrowserWindow(const CefWindowInfo& info, std::shared_ptr<ViewSurface> surface,
                         CefRefPtr<ViewEvents> events);

// For tests and the benchmark, on the window's thread: what a browser window
// has shown; nothing for another window.
std::optional<ViewStats> TakeViewStats(HWND window);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_BROWSER_WINDOW_H_
