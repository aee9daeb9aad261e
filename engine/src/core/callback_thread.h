// The engine's callback thread (what the API calls its UI thread, though it
// owns no window): runs posted tasks in order, and delayed tasks when their
// time comes. Every handler callback runs here. Post from any thread.
#ifndef VELMORA_ENGINE_CORE_CALLBACK_THREAD_H_
#define VELMORA_ENGINE_CORE_CALLBACK_THREAD_H_

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "base/scoped_handle.h"

namespace engine {

class CallbackThread {
 public:
  using Task = std::function<void()>;

  CallbackThread() = default;
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  [[nodiscard]] bool Start();
  // Asks the thread to finish the task it runs and stop; true once it has
  // stopped within `timeout_ms`. While waiting, the calling thread keeps
  // serving messages sent to its windows, so a task that sends one to the
  // caller cannot deadlock the stop.
  bool Stop(DWORD timeout_ms);

  // False once the thread is stopping; the task is then dropped.
  bool Post(Task task);
  bool PostDelayed(Task task, unsigned delay_ms);
  [[nodiscard]] bool IsCurrent() const { return GetCurrentThreadId() == thread_id_; }
  [[nodiscard]] const char* name() const { return "the engine's callback thread"; }

  // For thread checks (core/thread_check.h) of what the shutdown finishes on
  // the main thread: this thread, or any once this one has ended. A thread
  // told to stop may still be running a task, and with it what it uses.
  struct OrAnyOnceEnded {
    const CallbackThread& callback_thread;
    [[nodiscard]] bool IsCurrent() const {
      return callback_thread.IsCurrent() || callback_thread.ended_;
    }
    [[nodiscard]] const char* name() const {
      return "the engine's callback thread, or any once it has ended";
    }
  };
  [[nodiscard]] OrAnyOnceEnded OrOnceEnded() const { return {*this}; }

 private:
  static DWORD WINAPI Main(void* self);
  void Run();

  velmora::UniqueHandle thread_;
  DWORD thread_id_ = 0;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::multimap<std::chrono::steady_clock::time_point, Task> delayed_;
  std::atomic<bool> stopping_{false};  // set under lock_, so that a waiting Run wakes to it
  std::atomic<bool> ended_{false};     // once a Stop has seen the thread end
};

// Waits for `handle` up to `timeout_ms` while serving sent messages; true
// when it was signalled.
bool WaitServingSentMessages(HANDLE handle, DWORD timeout_ms);

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_CALLBACK_THREAD_H_
