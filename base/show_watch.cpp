/*
 * The two threads meet at one event: the watcher waits on it for the bound and logs only when that
 * wait times out, while Shown and the destructor set it to end the wait early.
 */
#include "base/show_watch.h"

#include "base/log.h"

namespace velmora {

// watcher_ is declared last, so its thread starts only after the fields it reads are set.
ShowWatch::ShowWatch(std::string from, std::string window, std::string since, DWORD bound_ms)
    : from_(std::move(from)),
      window_(std::move(window)),
      since_(std::move(since)),
      bound_ms_(bound_ms),
      started_ms_(GetTickCount64()),
      over_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      watcher_([this] { Watch(); }) {}

ShowWatch::~ShowWatch() {
  SetEvent(over_.get());
  watcher_.join();
}

void ShowWatch::Shown() {
  if (WaitForSingleObject(over_.get(), 0) == WAIT_OBJECT_0) return;
  SetEvent(over_.get());
  Log(from_, window_ + " is shown, " + std::to_string(GetTickCount64() - started_ms_) +
                 " ms after " + since_);
}

void ShowWatch::Watch() const {
  // Without its event the watch could not be ended early: it says nothing rather than too much.
  if (!over_ || WaitForSingleObject(over_.get(), bound_ms_) != WAIT_TIMEOUT) return;
  Log(from_, window_ + " has not shown " + std::to_string(bound_ms_) + " ms after " + since_ +
                 "; meanwhile: " + step_.load());
}

}  // namespace velmora
