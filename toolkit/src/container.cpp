/*
 * Owns child controls and places them inside its rectangle less the inset. Changes of position,
 * inset, gap or membership go through SetPos, which calls the virtual LayoutChildren; the
 * children's own SetPos then carries the layout down the tree. A plain container offers each
 * visible child the whole inner area, while the vertical and horizontal layouts stack them along
 * one axis. Children paint in list order and are hit-tested in reverse.
 */
#include "duilib/container.h"

#include <cwchar>

#include "rect_util.h"
#include "skin_values.h"
#include "stack_layout.h"

namespace DuiLib {
namespace {

// A device context state that clips painting to one rectangle until scope exit.
class ClipScope {
 public:
  // IntersectClipRect can only narrow the clip, so nested containers stay within their ancestors'
  // areas. Restoring the saved state keeps this clip from reaching the siblings painted next.
  ClipScope(HDC hDC, const RECT& rc) : m_hDC(hDC), m_saved(::SaveDC(hDC)) {
    ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
  }
  ~ClipScope() { ::RestoreDC(m_hDC, m_saved); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  HDC m_hDC;
  int m_saved;
};

}  // namespace

LPCTSTR CContainerUI::GetClass() const { return L"ContainerUI"; }

// Takes ownership of pControl. The manager and parent are set before the layout, so the child is
// already linked when it gets its rectangle.
bool CContainerUI::Add(CControlUI* pControl) {
  if (!pControl) return false;
  m_items.emplace_back(pControl);
  pControl->SetManager(m_pManager, this);
  SetPos(m_rcItem, true);
  return true;
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
  if (iIndex < 0 || iIndex >= GetCount()) return nullptr;
  return m_items[iIndex].get();
}

void CContainerUI::SetInset(RECT rcInset) {
  m_rcInset = rcInset;
  SetPos(m_rcItem);
}

void CContainerUI::SetChildPadding(int iPadding) {
  m_iChildPadding = iPadding < 0 ? 0 : iPadding;
  SetPos(m_rcItem);
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
  CControlUI::SetManager(pManager, pParent);
  for (auto& item : m_items) item->SetManager(pManager, this);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  // Uses m_rcItem rather than rc, because the base has corrected a rectangle whose edges were
  // crossed.
  LayoutChildren(Inset(m_rcItem, GetInset()));
}

bool CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (std::wcscmp(pstrName, L"inset") == 0) {
    const auto inset = skin::ParseRect(pstrValue);
    if (inset) SetInset(*inset);
    return inset.has_value();
  }
  if (std::wcscmp(pstrName, L"childpadding") == 0) {
    const auto padding = skin::ParseLength(pstrValue);
    if (padding) SetChildPadding(*padding);
    return padding.has_value();
  }
  return CControlUI::SetAttribute(pstrName, pstrValue);
}

CControlUI* CContainerUI::FindControlAt(POINT pt) {
  // A point outside the container finds none of its children, which matches the clipping in
  // DoPaint.
  if (!CControlUI::FindControlAt(pt)) return nullptr;
  // The last child paints on top, so it is the one under the mouse.
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    if (CControlUI* found = (*it)->FindControlAt(pt)) return found;
  }
  return this;
}

CControlUI* CContainerUI::FindControlByName(const CDuiString& name) {
  // Searches itself first, then depth-first in child order, so the first of several controls with
  // the same name wins.
  if (CControlUI* self = CControlUI::FindControlByName(name)) return self;
  for (auto& item : m_items) {
    if (CControlUI* found = item->FindControlByName(name)) return found;
  }
  return nullptr;
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  RECT overlap;
  if (!::IntersectRect(&overlap, &rcPaint, &m_rcItem)) return;
  ClipScope clip(hDC, overlap);
  CControlUI::DoPaint(hDC, rcPaint);
  for (auto& item : m_items) {
    // Visibility is tested here because DoPaint does not test it.
    if (item->IsVisible()) item->DoPaint(hDC, overlap);
  }
}

void CContainerUI::LayoutChildren(RECT rcInner) {
  for (auto& item : m_items) {
    if (!item->IsVisible()) continue;
    // Each child is a stack of its own, so siblings may overlap. The main axis is vertical, hence
    // height before width.
    const StackItem single = {item->GetFixedHeight(), item->GetFixedWidth(), item->GetPadding()};
    item->SetPos(StackItems(rcInner, true, 0, {&single, 1}).front(), false);
  }
}

namespace {

// Lays the visible children of a layout out along one axis.
void StackChildren(std::vector<std::unique_ptr<CControlUI>>& items, const RECT& rcInner,
                   bool vertical, int childPadding) {
  // The two vectors grow in step, so rects[i] belongs to visible[i]. Hidden children are left out
  // of the stack and keep their old rectangle.
  std::vector<CControlUI*> visible;
  std::vector<StackItem> stack;
  for (auto& item : items) {
    if (!item->IsVisible()) continue;
    visible.push_back(item.get());
    const int fixedMain = vertical ? item->GetFixedHeight() : item->GetFixedWidth();
    const int fixedCross = vertical ? item->GetFixedWidth() : item->GetFixedHeight();
    stack.push_back({fixedMain, fixedCross, item->GetPadding()});
  }
  const auto rects = StackItems(rcInner, vertical, childPadding, stack);
  // No repaint is asked for per child; the container's own SetPos has already invalidated the area
  // when that was wanted.
  for (size_t i = 0; i < visible.size(); ++i) visible[i]->SetPos(rects[i], false);
}

}  // namespace

LPCTSTR CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

void CVerticalLayoutUI::LayoutChildren(RECT rcInner) {
  StackChildren(m_items, rcInner, true, GetChildPadding());
}

LPCTSTR CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }

void CHorizontalLayoutUI::LayoutChildren(RECT rcInner) {
  StackChildren(m_items, rcInner, false, GetChildPadding());
}

}  // namespace DuiLib
