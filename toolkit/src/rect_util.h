#pragma once

#include <windows.h>

namespace DuiLib {

// rc shrunk by the thickness of each side of by.
inline RECT Inset(const RECT& rc, const RECT& by) {
  return {rc.left + by.left, rc.top + by.top, rc.right - by.right, rc.bottom - by.bottom};
}

}  // namespace DuiLib
