#pragma once

#include <chrono>
#include <optional>

// How many popups a handler may pass to the shell: a token bucket that holds a short burst and
// refills at a steady rate, so that a page cannot flood the desktop with browser tabs however many
// clicks it is given. The clock is the caller's, which keeps the policy testable.
class PopupBudget {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kBurst = 3;
  static constexpr std::chrono::milliseconds kRefillPeriod{1000};  // one popup back per period

  // True, and one popup spent, when the bucket holds one at `now`. Times that go backwards
  // refill nothing.
  [[nodiscard]] bool TrySpend(Clock::time_point now) noexcept;

 private:
  // Kept as the time at which the bucket would be full again, in whole clock ticks, so that
  // refills add up exactly.
  std::optional<Clock::time_point> m_fullAt;
};
