#pragma once
// Controls that hold controls. A container owns its children.

#include <memory>
#include <vector>

#include "duilib/control.h"

namespace DuiLib {

class CContainerUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override;

  // Takes ownership. Returns false (and deletes nothing) for a null control.
  bool Add(CControlUI* pControl);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CControlUI* GetItemAt(int iIndex) const;

  RECT GetInset() const { return Scaled(m_rcInset); }
  void SetInset(RECT rcInset);
  int GetChildPadding() const { return Scaled(m_iChildPadding); }
  void SetChildPadding(int iPadding);

  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  [[nodiscard]] bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  CControlUI* FindControlAt(POINT pt) override;
  CControlUI* FindControlByName(const CDuiString& name) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;

 protected:
  // A plain container lays every child over its inner rectangle.
  virtual void LayoutChildren(RECT rcInner);

  std::vector<std::unique_ptr<CControlUI>> m_items;
  RECT m_rcInset = {};
  int m_iChildPadding = 0;
};

class CVerticalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;

 protected:
  void LayoutChildren(RECT rcInner) override;
};

class CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;

 protected:
  void LayoutChildren(RECT rcInner) override;
};

}  // namespace DuiLib
