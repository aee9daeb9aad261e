// Whether a page's renderer still answers, as a browser's "page unresponsive"
// watch tells: the page is asked something trivial every second, and after
// kPatience without an answer the player is told, and offered to wait or to
// reload. While the page waits for the player (its own dialog), it is not
// hung. Pure: the caller brings the time and does what the step says.
//
// Threads: one, the engine's callback thread.
#ifndef VELMORA_ENGINE_CORE_HANG_WATCH_H_
#define VELMORA_ENGINE_CORE_HANG_WATCH_H_

#include <chrono>
#include <optional>

namespace engine {

class HangWatch {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Step { kNothing, kAsk, kShowNotice, kClearNotice };

  static constexpr std::chrono::milliseconds kAskEvery{1000};
  static constexpr std::chrono::seconds kPatience{5};

  // Each kAskEvery. `waiting_for_player`: the page waits on the player, and
  // the time it spends so counts for nothing.
  [[nodiscard]] Step Tick(Clock::time_point now, bool waiting_for_player);
  // The page answered what it was asked.
  [[nodiscard]] Step Answered();
  // The player chose to wait, or to reload: the notice goes, and comes back
  // after another kPatience without an answer.
  void Wait(Clock::time_point now);
  // A new document, or no page at all: whatever was asked is forgotten.
  void Reset();

  [[nodiscard]] bool ShowsNotice() const { return notice_shown_; }

 private:
  std::optional<Clock::time_point> asked_;  // an ask not yet answered
  Clock::time_point patience_from_{};
  bool notice_shown_ = false;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_HANG_WATCH_H_
