/*
 * Holds what controls have in common: rectangle, name, text, look, and links to parent and
 * manager. Setters that affect size or visibility have the parent lay its children out again,
 * while painting runs through a fixed series of overridable steps. Border size and text padding
 * stay in the skin's units and are scaled as they are drawn, whereas m_rcItem is in the window's
 * pixels.
 */
#include "duilib/control.h"

#include <cwchar>

#include "duilib/container.h"
#include "duilib/paint_manager.h"
#include "render.h"
#include "rect_util.h"
#include "skin_values.h"

namespace DuiLib {
namespace {

bool Is(LPCTSTR name, LPCTSTR expected) { return std::wcscmp(name, expected) == 0; }

// Applies a parsed value through setter when the text parses.
template <typename Parse, typename Set>
bool Apply(LPCTSTR value, Parse parse, Set set) {
  // A value that does not parse leaves the control unchanged, and the false lets the skin builder
  // report the attribute.
  const auto parsed = parse(value);
  if (!parsed) return false;
  set(*parsed);
  return true;
}

}  // namespace

CControlUI::CControlUI() = default;
CControlUI::~CControlUI() = default;

LPCTSTR CControlUI::GetClass() const { return L"ControlUI"; }

void CControlUI::SetText(LPCTSTR pstrText) {
  m_sText = pstrText;
  Invalidate();
}

// Both pointers are borrowed: a container owns its children, and the manager owns the root.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
  m_pManager = pManager;
  m_pParent = pParent;
}

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Crossed edges collapse to an empty rectangle: left 50 and right 30 give right 50. Such a
  // control is neither painted nor found under the mouse.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (bNeedInvalidate) Invalidate();  // where it was
  m_rcItem = rc;
  if (bNeedInvalidate) Invalidate();  // where it is
}

void CControlUI::SetFixedWidth(int cx) {
  m_cxyFixed.cx = cx < 0 ? 0 : cx;
  NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
  m_cxyFixed.cy = cy < 0 ? 0 : cy;
  NeedParentUpdate();
}

void CControlUI::SetPadding(RECT rcPadding) {
  m_rcPadding = rcPadding;
  NeedParentUpdate();
}

void CControlUI::SetVisible(bool bVisible) {
  // Setting the same visibility again must not cost the parent a new layout.
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  Invalidate();
  NeedParentUpdate();
}

bool CControlUI::Activate() { return false; }

// False means either an unknown name or a malformed value. While a skin is being built there is no
// manager yet, so the setters only store. Colours, images, font and alignment are stored without a
// repaint, so a caller that changes them in a live window must invalidate the control.
bool CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using namespace skin;
  if (Is(pstrName, L"name")) return SetName(pstrValue), true;
  if (Is(pstrName, L"text")) return SetText(pstrValue), true;
  if (Is(pstrName, L"tooltip")) return m_sToolTip = pstrValue, true;
  if (Is(pstrName, L"bkimage")) return m_sBkImage = pstrValue, true;
  if (Is(pstrName, L"width"))
    return Apply(pstrValue, ParseLength, [&](int v) { SetFixedWidth(v); });
  if (Is(pstrName, L"height"))
    return Apply(pstrValue, ParseLength, [&](int v) { SetFixedHeight(v); });
  if (Is(pstrName, L"padding")) return Apply(pstrValue, ParseRect, [&](RECT v) { SetPadding(v); });
  if (Is(pstrName, L"visible")) return Apply(pstrValue, ParseBool, [&](bool v) { SetVisible(v); });
  if (Is(pstrName, L"bkcolor"))
    return Apply(pstrValue, ParseColor, [&](DWORD v) { m_dwBkColor = v; });
  if (Is(pstrName, L"bordercolor"))
    return Apply(pstrValue, ParseColor, [&](DWORD v) { m_dwBorderColor = v; });
  if (Is(pstrName, L"bordersize"))
    return Apply(pstrValue, ParseLength, [&](int v) { m_nBorderSize = v; });
  if (Is(pstrName, L"textcolor"))
    return Apply(pstrValue, ParseColor, [&](DWORD v) { m_dwTextColor = v; });
  if (Is(pstrName, L"font")) return Apply(pstrValue, ParseLength, [&](int v) { m_iFont = v; });
  if (Is(pstrName, L"align"))
    return Apply(pstrValue, ParseAlign, [&](UINT v) { m_uTextStyle = v; });
  if (Is(pstrName, L"textpadding"))
    return Apply(pstrValue, ParseRect, [&](RECT v) { m_rcTextPadding = v; });
  return false;
}

CControlUI* CControlUI::FindControlAt(POINT pt) {
  // PtInRect leaves out the right and bottom edges, so of two neighbours spanning 0 to 10 and 10
  // to 20, x = 10 belongs to the second alone.
  return m_bVisible && ::PtInRect(&m_rcItem, pt) ? this : nullptr;
}

CControlUI* CControlUI::FindControlByName(const CDuiString& name) {
  // An empty name matches nothing; otherwise a search for it would find the first unnamed control.
  return !name.IsEmpty() && m_sName == name ? this : nullptr;
}

void CControlUI::DoEvent(const TEventUI&) {}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  RECT overlap;
  // The overlap only decides whether to paint. The steps below draw the whole rectangle and rely
  // on the device context's clip. Their order matters: text goes over the images, and the border
  // goes last so that nothing covers it.
  if (!::IntersectRect(&overlap, &rcPaint, &m_rcItem)) return;
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  PaintStatusImage(hDC);
  PaintText(hDC);
  PaintBorder(hDC);
}

void CControlUI::Invalidate() {
  if (m_pManager && m_bVisible) m_pManager->Invalidate(m_rcItem);
}

void CControlUI::PaintBkColor(HDC hDC) {
  if (m_dwBkColor) render::FillColor(hDC, m_rcItem, *m_dwBkColor);
}

void CControlUI::PaintBkImage(HDC hDC) {
  if (m_sBkImage.IsEmpty() || !m_pManager) return;
  if (const SkinImage* image = m_pManager->GetImage(m_sBkImage)) {
    render::DrawImage(hDC, m_rcItem, *image);
  }
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC hDC) {
  if (m_pManager) PaintTextWith(hDC, m_sText, m_dwTextColor, m_pManager->GetFont(m_iFont));
}

void CControlUI::PaintTextWith(HDC hDC, const CDuiString& text, DWORD dwColor, HFONT hFont) const {
  render::DrawTextIn(hDC, Inset(m_rcItem, Scaled(m_rcTextPadding)), text, dwColor, hFont,
                     m_uTextStyle);
}

void CControlUI::PaintBorder(HDC hDC) {
  if (m_dwBorderColor) render::DrawBorder(hDC, m_rcItem, *m_dwBorderColor, Scaled(m_nBorderSize));
}

int CControlUI::Scaled(int length) const { return m_pManager ? m_pManager->Scale(length) : length; }

RECT CControlUI::Scaled(const RECT& rect) const {
  return m_pManager ? m_pManager->Scale(rect) : rect;
}

// Giving the parent its present rectangle again makes it place its children anew without changing
// its own size, so the layout goes no higher. A root has no parent and asks the manager instead; a
// control with neither does nothing.
void CControlUI::NeedParentUpdate() {
  if (m_pParent) {
    m_pParent->SetPos(m_pParent->GetPos());
  } else if (m_pManager) {
    m_pManager->UpdateLayout();
  }
}

}  // namespace DuiLib
