/*
 * Places items one after another along a main axis and sizes each across it. A first pass adds up
 * what fixed lengths, margins and gaps use; a second hands the remaining room to the stretching
 * items and emits the rectangles. Small helpers map both directions to the same main and cross
 * arithmetic and back.
 */
#include "stack_layout.h"

#include <algorithm>

namespace DuiLib {
namespace {

// The layout works on one axis at a time; "main" is the stacking axis.
struct Span {
  int begin;
  int end;
};

Span MainSpan(const RECT& rc, bool vertical) {
  return vertical ? Span{rc.top, rc.bottom} : Span{rc.left, rc.right};
}
Span CrossSpan(const RECT& rc, bool vertical) {
  return vertical ? Span{rc.left, rc.right} : Span{rc.top, rc.bottom};
}
// For padding, begin and end hold the two margin widths rather than coordinates.
Span MainPadding(const RECT& padding, bool vertical) {
  return vertical ? Span{padding.top, padding.bottom} : Span{padding.left, padding.right};
}
Span CrossPadding(const RECT& padding, bool vertical) {
  return vertical ? Span{padding.left, padding.right} : Span{padding.top, padding.bottom};
}

RECT MakeRect(Span main, Span cross, bool vertical) {
  return vertical ? RECT{cross.begin, main.begin, cross.end, main.end}
                  : RECT{main.begin, cross.begin, main.end, cross.end};
}

}  // namespace

std::vector<RECT> StackItems(const RECT& area, bool vertical, int childPadding,
                             std::span<const StackItem> items) {
  std::vector<RECT> rects;
  if (items.empty()) return rects;
  const Span main = MainSpan(area, vertical);
  const Span cross = CrossSpan(area, vertical);

  // Gaps lie only between items, hence one fewer than the items; the early return for an empty
  // list keeps that count from wrapping.
  long long used = static_cast<long long>(childPadding) * (items.size() - 1);
  int stretchCount = 0;
  for (const auto& item : items) {
    const Span pad = MainPadding(item.padding, vertical);
    used += pad.begin + pad.end + item.fixedMain;
    if (item.fixedMain == 0) ++stretchCount;
  }
  // When fixed items overrun the area, room is zero and stretching items get length 0. For
  // example, 101 units with gaps of 5, one fixed item of 20 and two stretching ones leave 71: the
  // share is 35 and the last gets 36, giving 0-20, 25-60 and 65-101.
  const long long room = std::max(0LL, (main.end - main.begin) - used);
  const int share = stretchCount ? static_cast<int>(room / stretchCount) : 0;
  // The rounding remainder goes to the last stretching item, so they fill exactly.
  const int remainder = stretchCount ? static_cast<int>(room % stretchCount) : 0;
  int stretchSeen = 0;

  int pos = main.begin;
  for (const auto& item : items) {
    const Span pad = MainPadding(item.padding, vertical);
    int length = item.fixedMain;
    if (length == 0) {
      length = share + (++stretchSeen == stretchCount ? remainder : 0);
    }
    const int begin = pos + pad.begin;
    const int end = begin + length;

    const Span crossPad = CrossPadding(item.padding, vertical);
    const int crossBegin = cross.begin + crossPad.begin;
    // If the margins exceed the space across, the rectangle collapses to zero width instead of
    // turning inside out.
    const int crossEnd = item.fixedCross ? crossBegin + item.fixedCross
                                         : std::max(crossBegin, cross.end - crossPad.end);
    rects.push_back(MakeRect({begin, end}, {crossBegin, crossEnd}, vertical));
    pos = end + pad.end + childPadding;
  }
  return rects;
}

}  // namespace DuiLib
