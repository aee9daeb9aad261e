// How layouts share their room: fixed, stretching, padding, child padding, overflow.

#include "stack_layout.h"

#include <gtest/gtest.h>

#include "window_test_support.h"

namespace DuiLib {
namespace {

// One row of the table. An item gives its length along the stack (0 takes a share of what is
// left), its length across (0 fills the area), then its left, top, right and bottom margins. In a
// vertical stack at the origin, {24, 80, {10, 10, 0, 10}} becomes {10, 10, 90, 34}.
struct LayoutCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  RECT area;
  bool vertical;
  int childPadding;
  std::vector<StackItem> items;
  // One rectangle for each item, in the same order; the vectors also differ if their lengths do.
  std::vector<RECT> expected;
};

class StackLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StackLayout, PlacesItems) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(StackItems(c.area, c.vertical, c.childPadding, c.items), c.expected);
}

// Stretching items divide what fixed lengths, margins and gaps leave: 101 - 10 = 91 gives 30, 30
// and 31. Gaps lie only between items: 50 - 20 - 2 * 5 leaves 20. Neighbouring margins add up: 10
// + 24 + 10 + 2 starts the second item at 46. Nothing left means length 0, not a negative one,
// while fixed items run on past the area, as the one ending at 160 does. In the last case the
// second item starts at 10000 + 10000 + 10000 + 10000 = 40000.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackLayout,
    ::testing::Values(
        LayoutCase{"vertical_fixed_then_stretch",
                   {0, 0, 400, 300},
                   true,
                   0,
                   {{32, 0, {}}, {0, 0, {}}},
                   {{0, 0, 400, 32}, {0, 32, 400, 300}}},
        LayoutCase{"stretching_items_share_equally",
                   {0, 0, 300, 100},
                   false,
                   0,
                   {{0, 0, {}}, {0, 0, {}}, {0, 0, {}}},
                   {{0, 0, 100, 100}, {100, 0, 200, 100}, {200, 0, 300, 100}}},
        LayoutCase{"remainder_goes_to_the_last_stretching_item",
                   {0, 0, 101, 10},
                   false,
                   0,
                   {{0, 0, {}}, {0, 0, {}}, {0, 0, {}}, {10, 0, {}}},
                   {{0, 0, 30, 10}, {30, 0, 60, 10}, {60, 0, 91, 10}, {91, 0, 101, 10}}},
        LayoutCase{"caption_row_with_buttons",
                   {0, 0, 400, 32},
                   false,
                   0,
                   {{0, 0, {}}, {32, 0, {}}, {32, 0, {}}, {32, 0, {}}},
                   {{0, 0, 304, 32}, {304, 0, 336, 32}, {336, 0, 368, 32}, {368, 0, 400, 32}}},
        LayoutCase{"child_padding_between_not_around",
                   {0, 0, 100, 50},
                   true,
                   5,
                   {{10, 0, {}}, {0, 0, {}}, {10, 0, {}}},
                   {{0, 0, 100, 10}, {0, 15, 100, 35}, {0, 40, 100, 50}}},
        LayoutCase{"padding_is_an_outer_margin",
                   {0, 0, 100, 100},
                   true,
                   0,
                   {{24, 80, {10, 10, 0, 10}}, {0, 0, {1, 2, 3, 4}}},
                   {{10, 10, 90, 34}, {1, 46, 97, 96}}},
        LayoutCase{"area_offset_is_kept",
                   {50, 20, 150, 60},
                   false,
                   2,
                   {{0, 0, {}}, {0, 10, {}}},
                   {{50, 20, 99, 60}, {101, 20, 150, 30}}},
        LayoutCase{"fixed_items_overflow_and_stretching_ones_get_nothing",
                   {0, 0, 100, 20},
                   false,
                   0,
                   {{80, 0, {}}, {0, 0, {}}, {80, 0, {}}},
                   {{0, 0, 80, 20}, {80, 0, 80, 20}, {80, 0, 160, 20}}},
        LayoutCase{"padding_wider_than_the_area_never_inverts",
                   {0, 0, 10, 10},
                   true,
                   0,
                   {{0, 0, {8, 0, 8, 0}}},
                   {{8, 0, 8, 10}}},
        LayoutCase{"extreme_lengths_do_not_overflow",
                   {0, 0, 10000, 10000},
                   true,
                   10000,
                   {{10000, 10000, {10000, 10000, 10000, 10000}}, {0, 0, {}}},
                   {{10000, 10000, 20000, 20000}, {0, 40000, 10000, 40000}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty list is valid input, and the child padding of 3 adds nothing when there are no items to
// separate.
TEST(StackLayout, NoItemsNoRects) { EXPECT_TRUE(StackItems({0, 0, 10, 10}, true, 3, {}).empty()); }

}  // namespace
}  // namespace DuiLib
