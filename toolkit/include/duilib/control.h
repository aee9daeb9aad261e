#pragma once
// The base of every control in a window's control tree. Controls live on the
// window's thread; the tree owns them and the paint manager owns the tree.
//
// Lengths given to a control (by the skin or a setter) are in 96-DPI units; what
// its getters and its position say is in the window's pixels, at the DPI of its
// paint manager.

#include <windows.h>

#include <optional>

#include "duilib/dui_string.h"

namespace DuiLib {

class CPaintManagerUI;
class CContainerUI;

// Mouse events the paint manager routes to the control under the mouse.
enum class UIEVENT { MOUSEENTER, MOUSELEAVE, MOUSEMOVE, BUTTONDOWN, BUTTONUP, CANCELMODE };

struct TEventUI {
  UIEVENT Type;
  POINT ptMouse;  // client coordinates
};

// How a control's text sits in its rectangle: DrawText flags.
inline constexpr UINT kDefaultTextStyle = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  virtual LPCTSTR GetClass() const;

  const CDuiString& GetName() const { return m_sName; }
  void SetName(LPCTSTR pstrName) { m_sName = pstrName; }
  const CDuiString& GetText() const { return m_sText; }
  virtual void SetText(LPCTSTR pstrText);
  const CDuiString& GetToolTip() const { return m_sToolTip; }

  CPaintManagerUI* GetManager() const { return m_pManager; }
  CControlUI* GetParent() const { return m_pParent; }
  // Called when the control joins a tree; containers pass it on to their children.
  virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent);

  const RECT& GetPos() const { return m_rcItem; }
  virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
  int GetWidth() const { return m_rcItem.right - m_rcItem.left; }
  int GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
  // 0 means the control stretches along that axis.
  int GetFixedWidth() const { return Scaled(m_cxyFixed.cx); }
  int GetFixedHeight() const { return Scaled(m_cxyFixed.cy); }
  void SetFixedWidth(int cx);
  void SetFixedHeight(int cy);
  RECT GetPadding() const { return Scaled(m_rcPadding); }
  void SetPadding(RECT rcPadding);

  bool IsVisible() const { return m_bVisible; }
  virtual void SetVisible(bool bVisible = true);

  // Whether the control answers the mouse itself: such controls are never part
  // of the window's caption area.
  virtual bool TakesMouse() const { return false; }
  // The control's default action; plain controls have none. Returns whether it acted.
  virtual bool Activate();

  // Applies one skin attribute. False: the name is unknown or the value malformed.
  [[nodiscard]] virtual bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);

  // The visible control deepest in the tree whose rectangle holds pt, or null.
  virtual CControlUI* FindControlAt(POINT pt);
  // This control or a descendant with that name, or null.
  virtual CControlUI* FindControlByName(const CDuiString& name);

  virtual void DoEvent(const TEventUI& event);
  virtual void DoPaint(HDC hDC, const RECT& rcPaint);

  void Invalidate();

 protected:
  virtual void PaintBkColor(HDC hDC);
  virtual void PaintBkImage(HDC hDC);
  virtual void PaintStatusImage(HDC hDC);
  virtual void PaintText(HDC hDC);
  virtual void PaintBorder(HDC hDC);
  // Asks the parent to lay its children out again after a change of size or visibility.
  void NeedParentUpdate();
  // A length of the skin in the window's pixels; as it stands while the control is in no tree.
  int Scaled(int length) const;
  RECT Scaled(const RECT& rect) const;

  void PaintTextWith(HDC hDC, const CDuiString& text, DWORD dwColor, HFONT hFont) const;

  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  CDuiString m_sName;
  CDuiString m_sText;
  CDuiString m_sToolTip;
  RECT m_rcItem = {};
  SIZE m_cxyFixed = {};
  RECT m_rcPadding = {};
  bool m_bVisible = true;
  std::optional<DWORD> m_dwBkColor;
  CDuiString m_sBkImage;
  std::optional<DWORD> m_dwBorderColor;
  int m_nBorderSize = 0;
  DWORD m_dwTextColor = 0xFF000000;
  int m_iFont = -1;  // -1: the window's default font
  UINT m_uTextStyle = kDefaultTextStyle;
  RECT m_rcTextPadding = {};
};

}  // namespace DuiLib
