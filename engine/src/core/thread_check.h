// Checks of the thread contracts the engine's headers state ("callback thread",
// "main thread"), in the manner of a sequence checker: VELMORA_CHECK_ON(thread)
// at the top of a method that must run on `thread`, which is anything with
// IsCurrent() and name(), such as the CallbackThread or a ThreadRole. A failed check
// logs the method and both threads, and ends the process at once (exit code 3,
// as abort), so that a test sees the fault where it happens.
//
// On in every build unless VELMORA_THREAD_CHECKS is 0 (a CMake option): a check
// costs one comparison of thread ids.
#ifndef VELMORA_ENGINE_CORE_THREAD_CHECK_H_
#define VELMORA_ENGINE_CORE_THREAD_CHECK_H_

#include <windows.h>

#include <atomic>

#if VELMORA_THREAD_CHECKS
#define VELMORA_CHECK_ON(thread) \
  ((thread).IsCurrent()          \
       ? static_cast<void>(0)    \
       : ::engine::ThreadCheckFailed((thread).name(), __func__, __FILE_NAME__, __LINE__))
#else
#define VELMORA_CHECK_ON(thread) static_cast<void>(0)
#endif

namespace engine {

// A thread known by the part it plays, such as the program's main thread. The
// first thread checked against it takes the part for good. Any thread.
class ThreadRole {
 public:
  explicit constexpr ThreadRole(const char* name) : name_(name) {}
  ThreadRole(const ThreadRole&) = delete;
  ThreadRole& operator=(const ThreadRole&) = delete;

  // True on the thread that plays the part, or that takes it now.
  [[nodiscard]] bool IsCurrent() {
    DWORD expected = 0;
    const DWORD current = GetCurrentThreadId();
    return id_.compare_exchange_strong(expected, current) || expected == current;
  }
  [[nodiscard]] const char* name() const { return name_; }

 private:
  const char* const name_;
  std::atomic<DWORD> id_{0};
};

[[noreturn]] void ThreadCheckFailed(const char* thread, const char* function, const char* file,
                                    int line);

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_THREAD_CHECK_H_
