#pragma once
// The base of a skinned window: a frameless native window whose look and
// controls come from a skin file, which still behaves like a Windows window
// (caption drags, borders size, double-click maximises, the standard caption
// buttons work). Every hook runs on the window's thread (the main thread).
//
// HandleMessage calls the On... hook of a message with bHandled set; a hook
// that leaves bHandled set ends the handling with its result. Otherwise
// HandleCustomMessage, then the paint manager, then the system's default
// handling see the message.

#include "duilib/control.h"
#include "duilib/notify_pump.h"
#include "duilib/paint_manager.h"
#include "duilib/window_wnd.h"

namespace DuiLib {

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
 public:
  WindowImplBase() = default;
  ~WindowImplBase() override = default;

  // Called inside Create once the skin's controls exist.
  virtual void InitWindow() {}
  // Releases the control tree; the object itself lives on.
  void OnFinalMessage(HWND hWnd) override;
  void Notify(TNotifyUI& msg) override;
  // "closebtn" closes, "minbtn", "maxbtn" and "restorebtn" minimise, maximise and restore.
  virtual void OnClick(TNotifyUI& msg);
  virtual CDuiString GetSkinFile() = 0;
  LPCTSTR GetWindowClassName() const override = 0;
  UINT GetClassStyle() const override;
  // No custom controls by default.
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  // The pre-message filter: Return and Escape go to ResponseDefaultKeyEvent.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  virtual LRESULT OnNcActivate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcCalcSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // WM_DPICHANGED, the window having moved to a monitor of another DPI: the skin laid out at the
  // new DPI, in the rectangle that Windows suggests.
  virtual LRESULT OnDpiChanged(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // Return or Escape pressed in the window; returns whether it was handled (default: not).
  virtual LRESULT ResponseDefaultKeyEvent(WPARAM wParam);
  // A folder under the resource path that holds the skin; empty for the resource path itself.
  virtual CDuiString GetSkinFolder();

 protected:
  DUI_DECLARE_MESSAGE_MAP()

 protected:
  // Shows "maxbtn" or "restorebtn", whichever matches the window's state.
  void SyncMaxRestoreButtons();

  CPaintManagerUI m_PaintManager;
};

}  // namespace DuiLib
