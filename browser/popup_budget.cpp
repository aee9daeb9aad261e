#include "browser/popup_budget.h"

#include <algorithm>

bool PopupBudget::TrySpend(Clock::time_point now) noexcept {
  const Clock::time_point fullAt = std::max(m_fullAt.value_or(now), now);
  // A full bucket is `now`; each popup spent moves that a period later.
  if (fullAt - now > (kBurst - 1) * kRefillPeriod) return false;
  m_fullAt = fullAt + kRefillPeriod;
  return true;
}
