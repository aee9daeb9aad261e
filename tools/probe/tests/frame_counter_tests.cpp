/*
 * Checks AddFrameCode by feeding it sequences of frame codes and comparing the resulting totals.
 * CountOf carries the count and the last code from one read to the next, so each case starts from
 * nothing.
 */
#include "frame_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace probe {
namespace {

FrameCount CountOf(const std::vector<std::optional<unsigned>>& values, int bits = 8) {
  FrameCount count;
  std::optional<unsigned> last;
  for (const auto& value : values) AddFrameCode(count, last, value, bits);
  return count;
}

// For {10, 13, 20} two changes are seen, while the page drew 3 + 7 = 10 frames. Across the wrap,
// {254, 255, 0, 3} gives 1 + 1 + 3 = 5.
TEST(AddFrameCodeTest, CountsChangesShownAndFramesDrawn) {
  struct Case {
    const char* name;
    std::vector<std::optional<unsigned>> values;
    int shown;
    long drawn;
    int unreadable;
  };
  const std::vector<Case> cases = {
      {"first read only sets the start", {7}, 0, 0, 0},
      {"repeated reads of one frame count once", {7, 7, 8, 8, 8, 9}, 2, 2, 0},
      {"skipped frames are drawn but not shown", {10, 13, 20}, 2, 10, 0},
      {"the counter wraps at 2^bits", {254, 255, 0, 3}, 3, 5, 0},
      {"unreadable reads keep the last value", {5, std::nullopt, 6}, 1, 1, 1},
      {"starting unreadable", {std::nullopt, std::nullopt, 1, 2}, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameCount count = CountOf(c.values);
    EXPECT_EQ(count.reads, static_cast<int>(c.values.size()));
    EXPECT_EQ(count.shownFrames, c.shown);
    EXPECT_EQ(count.pageFrames, c.drawn);
    EXPECT_EQ(count.unreadable, c.unreadable);
  }
}

// From 15 to 1 is 2 steps modulo 16, but 242 steps modulo 256.
TEST(AddFrameCodeTest, WrapFollowsTheCodeWidth) {
  EXPECT_EQ(CountOf({15, 1}, 4).pageFrames, 2);
  EXPECT_EQ(CountOf({15, 1}, 8).pageFrames, 242);
}

}  // namespace
}  // namespace probe
