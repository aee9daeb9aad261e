// Work that the engine's callback thread hands to a browser's child window: the
// native dialogs, dropdowns and clipboard writes that must run on the
// window's own thread. Post from any thread; the window runs the tasks when
// its kRunWindowTasks message arrives.
#ifndef VELMORA_ENGINE_VIEW_WINDOW_TASKS_H_
#define VELMORA_ENGINE_VIEW_WINDOW_TASKS_H_

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// The browser window's private messages.
inline constexpr UINT kRunWindowTasks = WM_APP + 0x51;
// Sent on the window's own thread. lParam: the HCURSOR to show over the page
// (a shared system cursor).
inline constexpr UINT kSetPageCursor = WM_APP + 0x52;
// wParam: the caret's left and top, lParam: its right and bottom, in the
// page's CSS pixels (MAKELONG of two shorts each).
inline constexpr UINT kSetPageCaret = WM_APP + 0x53;
// Sent on the window's own thread. lParam: an HCURSOR of the page's image,
// which the window owns from now on.
inline constexpr UINT kSetPageImageCursor = WM_APP + 0x54;
// Sent on the window's own thread. lParam: the TooltipTarget
// (view/page_tooltip.h) under the mouse.
inline constexpr UINT kSetPageTooltip = WM_APP + 0x55;

class WindowTasks {
 public:
  using Task = std::function<void(HWND window)>;

  // Any thread; a task for a window that is gone is dropped with it.
  void Post(HWND window, Task task);
  // Window thread. A task that runs a modal loop may see the next tasks run
  // inside it; each runs once.
  void RunAll(HWND window);

 private:
  std::mutex lock_;
  std::deque<Task> tasks_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_WINDOW_TASKS_H_
