/*
 * Checks PopupBudget with made-up times instead of the real clock, so no test has to wait. Each
 * case gets a fresh budget, spends at its times in order and compares every answer.
 */
#include "browser/popup_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::milliseconds;

// Spends at each of the given times (ms after the start) and says which got a popup.
std::vector<bool> Spend(const std::vector<int>& times) {
  PopupBudget budget;
  // An hour past the clock's epoch, so no case runs at or before time zero.
  const PopupBudget::Clock::time_point start{std::chrono::hours(1)};
  std::vector<bool> granted;
  for (int t : times) granted.push_back(budget.TrySpend(start + milliseconds(t)));
  return granted;
}

TEST(PopupBudgetTest, ABurstThenAboutOneASecond) {
  const struct {
    const char* what;
    std::vector<int> times;
    std::vector<bool> granted;
  } cases[] = {
      {"a burst of three at once, then nothing", {0, 0, 0, 0, 10}, {1, 1, 1, 0, 0}},
      {"one back after a second", {0, 0, 0, 999, 1000, 1500, 2000}, {1, 1, 1, 0, 1, 0, 1}},
      {"a flood every 20 ms gets one a second",
       {0, 0, 0, 20, 40, 500, 980, 1000, 1020, 1980, 2000},
       {1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1}},
      {"a long pause refills no more than the burst",
       {0, 60000, 60000, 60000, 60000},
       {1, 1, 1, 1, 0}},
      {"a clock that goes back refills nothing", {5000, 5000, 5000, 0, 4000}, {1, 1, 1, 0, 0}},
  };
  // In the second case the refusals at 999 and 1500 do not delay the grants at 1000 and 2000.
  for (const auto& c : cases) {
    EXPECT_EQ(Spend(c.times), c.granted) << c.what;
  }
}

}  // namespace
