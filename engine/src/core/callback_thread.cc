#include "core/callback_thread.h"

#include <objbase.h>

#include <exception>
#include <string>

#include "common/engine_thread.h"
#include "common/log.h"

namespace engine {

CallbackThread::~CallbackThread() { Stop(5000); }

bool CallbackThread::Start() {
  thread_.reset(CreateThread(nullptr, 0, &CallbackThread::Main, this, 0, &thread_id_));
  return static_cast<bool>(thread_);
}

bool CallbackThread::Stop(DWORD timeout_ms) {
  if (!thread_) return true;
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (IsCurrent()) return false;
  const bool stopped = WaitServingSentMessages(thread_.get(), timeout_ms);
  // A thread that did not stop in time is left to the end of the process.
  if (stopped) {
    thread_.reset();
    ended_ = true;
  }
  return stopped;
}

bool CallbackThread::Post(Task task) {
  {
    std::lock_guard lock(lock_);
    if (stopping_) return false;
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
  return true;
}

bool CallbackThread::PostDelayed(Task task, unsigned delay_ms) {
  {
    std::lock_guard lock(lock_);
    if (stopping_) return false;
    delayed_.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms),
                     std::move(task));
  }
  wake_.notify_one();
  return true;
}

DWORD WINAPI CallbackThread::Main(void* self) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  static_cast<CallbackThread*>(self)->Run();
  CoUninitialize();
  return 0;
}

void CallbackThread::Run() {
  std::unique_lock lock(lock_);
  while (!stopping_) {
    const auto now = std::chrono::steady_clock::now();
    while (!delayed_.empty() && delayed_.begin()->first <= now) {
      tasks_.push_back(std::move(delayed_.begin()->second));
      delayed_.erase(delayed_.begin());
    }
    if (tasks_.empty()) {
      if (delayed_.empty()) {
        wake_.wait(lock);
      } else {
        wake_.wait_until(lock, delayed_.begin()->first);
      }
      continue;
    }
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    // A message from the browser that is not what the engine expects must
    // not end the program: the task is logged and dropped.
    RunLoggingFailures("a task of the engine thread", task);
    lock.lock();
  }
  // Dropped tasks may hold the last reference to objects whose destruction
  // posts again; let them go outside the lock.
  auto dropped = std::move(tasks_);
  auto dropped_later = std::move(delayed_);
  lock.unlock();
}

bool WaitServingSentMessages(HANDLE handle, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (true) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_SENDMESSAGE);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1) return false;
    MSG msg;
    // Peeking delivers the messages other threads have sent us.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace engine
