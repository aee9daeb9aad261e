/*
 * Times one unanswered ask: Tick starts it and compares the clock, Answered ends it, Wait restarts
 * only the patience.
 */
#include "core/hang_watch.h"

#include <utility>

namespace engine {

HangWatch::Step HangWatch::Tick(Clock::time_point now, bool waiting_for_player) {
  if (waiting_for_player) {
    patience_from_ = now;
    return Step::kNothing;
  }
  if (!asked_) {
    asked_ = now;
    patience_from_ = now;
    return Step::kAsk;
  }
  // Asked at 0 s and ticked each second, it gives nothing through 4 s and kShowNotice at 5 s,
  // once.
  if (notice_shown_ || now - patience_from_ < kPatience) return Step::kNothing;
  notice_shown_ = true;
  return Step::kShowNotice;
}

HangWatch::Step HangWatch::Answered() {
  asked_.reset();
  const bool was_shown = std::exchange(notice_shown_, false);
  return was_shown ? Step::kClearNotice : Step::kNothing;
}

void HangWatch::Wait(Clock::time_point now) {
  notice_shown_ = false;
  patience_from_ = now;
}

void HangWatch::Reset() {
  asked_.reset();
  notice_shown_ = false;
}

}  // namespace engine
