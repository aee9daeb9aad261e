#pragma once
// The tooltip of a skinned window: one tracking tooltip window, owned by the
// skinned window and so destroyed with it.

#include <windows.h>
#include <commctrl.h>

#include "duilib/dui_string.h"

namespace DuiLib {

class ToolTipWindow {
 public:
  explicit ToolTipWindow(HWND hWndOwner);
  ~ToolTipWindow();
  ToolTipWindow(const ToolTipWindow&) = delete;
  ToolTipWindow& operator=(const ToolTipWindow&) = delete;

  // Shows text just below ptScreen.
  void Show(const CDuiString& text, POINT ptScreen);
  void Hide();

 private:
  TTTOOLINFOW ToolInfo() const;

  HWND m_hWndOwner;
  HWND m_hWnd;
  CDuiString m_sText;
  bool m_bAdded = false;
};

}  // namespace DuiLib
