#pragma once
// Notifications from controls to their window, and the window's hooks into the
// toolkit. Everything here runs on the thread that owns the window (the main thread).

#include <windows.h>

#include "duilib/dui_string.h"

namespace DuiLib {

class CControlUI;

inline constexpr LPCWSTR DUI_MSGTYPE_CLICK = L"click";

// One notification, passed by reference to every INotifyUI of the window.
struct TNotifyUI {
  CDuiString sType;
  CDuiString sVirtualWnd;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse = {};
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual void Notify(TNotifyUI& msg) = 0;

 protected:
  ~INotifyUI() = default;
};

// Sees window messages before the toolkit does; setting bHandled stops them there.
class IMessageFilterUI {
 public:
  virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;

 protected:
  ~IMessageFilterUI() = default;
};

// Asked by the skin builder for element names it does not know. A control
// returned here is created with new and belongs to the control tree from then on.
class IDialogBuilderCallback {
 public:
  virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;

 protected:
  ~IDialogBuilderCallback() = default;
};

}  // namespace DuiLib
