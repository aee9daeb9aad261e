#pragma once

#include "duilib/control.h"

namespace DuiLib {

// A control meant for text; it draws like any control and ignores the mouse.
class CLabelUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override;
};

}  // namespace DuiLib
