/*
 * Tasks queue up under a lock and a message wakes the window; each runs outside the lock, so that
 * it may itself post.
 */
#include "view/window_tasks.h"

namespace engine {

void WindowTasks::Post(HWND window, Task task) {
  if (!window) return;
  {
    std::lock_guard lock(lock_);
    tasks_.push_back(std::move(task));
  }
  PostMessageW(window, kRunWindowTasks, 0, 0);
}

void WindowTasks::RunAll(HWND window) {
  while (true) {
    Task task;
    {
      std::lock_guard lock(lock_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task(window);
  }
}

}  // namespace engine
