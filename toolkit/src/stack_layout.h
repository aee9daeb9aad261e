#pragma once
// How a layout container places its children: along its main axis, fixed
// children get their length and stretching ones share what is left equally;
// across it, a fixed child gets its length and a stretching one fills.

#include <windows.h>

#include <span>
#include <vector>

namespace DuiLib {

struct StackItem {
  int fixedMain = 0;   // 0: stretch along the axis
  int fixedCross = 0;  // 0: fill across the axis
  RECT padding = {};   // outer margin
};

// Rectangles for the items, in order, inside area (already inset). Lengths never
// go negative; fixed items that do not fit run past the end of the area.
std::vector<RECT> StackItems(const RECT& area, bool vertical, int childPadding,
                             std::span<const StackItem> items);

}  // namespace DuiLib
