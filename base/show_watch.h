// A watch over a window that should be on the screen within a few seconds. If it is not when the
// bound passes, the log says so and what was going on at that moment; once it is, the log says
// after how long. So a start or an entry into the game that hangs explains itself, instead of
// leaving an empty screen and an empty log.
//
// Made, told its steps and ended on one thread (the main thread, in the client); a thread of its
// own watches, and reads the step, which is the only state the two share.
#ifndef VELMORA_BASE_SHOW_WATCH_H_
#define VELMORA_BASE_SHOW_WATCH_H_

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/scoped_handle.h"

namespace velmora {

class ShowWatch {
 public:
  // `window` should show within `bound_ms` of now, which is `since`: "the login window", "the
  // start". The log lines go out under `from`.
  ShowWatch(std::string from, std::string window, std::string since, DWORD bound_ms);
  // Ends the watch without a word, as a start that tells the player why it ends does.
  ~ShowWatch();
  ShowWatch(const ShowWatch&) = delete;
  ShowWatch& operator=(const ShowWatch&) = delete;

  // What is going on from now on, for the line that says why. A string that outlives the watch.
  void Step(const char* step) noexcept { step_ = step; }
  // The window is on the screen: one line with the time it took, and the watch ends.
  void Shown();

 private:
  void Watch() const;

  const std::string from_;
  const std::string window_;
  const std::string since_;
  const DWORD bound_ms_;
  const ULONGLONG started_ms_;
  std::atomic<const char*> step_{""};
  const UniqueHandle over_;  // manual-reset: set once the window shows or the watch ends
  std::thread watcher_;
};

}  // namespace velmora

#endif  // VELMORA_BASE_SHOW_WATCH_H_
