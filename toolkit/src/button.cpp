/*
 * Keeps a button in one of three states and paints the look that belongs to it. DoEvent turns
 * mouse events into changes of m_state and m_bCaptured, SetState asks for a repaint when the state
 * really differs, and the next paint picks colours and image for that state through ForState. A
 * press released inside the rectangle ends in Activate, which sends the click through the manager.
 */
#include "duilib/button.h"

#include <cwchar>

#include "duilib/paint_manager.h"
#include "render.h"
#include "skin_values.h"

namespace DuiLib {
namespace {

// Returns a reference to one of its arguments, so a caller that passes temporaries must copy the
// result within the same statement, as PaintBkColor and PaintText do.
template <typename T>
const T& ForState(CButtonUI::State state, const T& normal, const T& hot, const T& pushed) {
  switch (state) {
    case CButtonUI::State::Hot:
      return hot;
    case CButtonUI::State::Pushed:
      return pushed;
    case CButtonUI::State::Normal:
      break;
  }
  return normal;
}

}  // namespace

LPCTSTR CButtonUI::GetClass() const { return L"ButtonUI"; }

bool CButtonUI::Activate() {
  if (!IsVisible() || !m_pManager) return false;
  m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
  return true;
}

// Names are compared case-sensitively. A malformed colour returns false and keeps the old value; a
// name in neither table goes on to the label.
bool CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  struct ColorAttribute {
    LPCTSTR name;
    std::optional<DWORD> CButtonUI::*field;
  };
  static constexpr ColorAttribute kColors[] = {
      {L"hotbkcolor", &CButtonUI::m_dwHotBkColor},
      {L"pushedbkcolor", &CButtonUI::m_dwPushedBkColor},
      {L"hottextcolor", &CButtonUI::m_dwHotTextColor},
      {L"pushedtextcolor", &CButtonUI::m_dwPushedTextColor},
  };
  struct TextAttribute {
    LPCTSTR name;
    CDuiString CButtonUI::*field;
  };
  static constexpr TextAttribute kTexts[] = {
      {L"normalimage", &CButtonUI::m_sNormalImage},
      {L"hotimage", &CButtonUI::m_sHotImage},
      {L"pushedimage", &CButtonUI::m_sPushedImage},
      {L"glyph", &CButtonUI::m_sGlyph},
  };
  for (const auto& attribute : kColors) {
    if (std::wcscmp(pstrName, attribute.name) != 0) continue;
    const auto color = skin::ParseColor(pstrValue);
    if (color) this->*attribute.field = color;
    return color.has_value();
  }
  for (const auto& attribute : kTexts) {
    if (std::wcscmp(pstrName, attribute.name) != 0) continue;
    this->*attribute.field = pstrValue;
    return true;
  }
  return CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CButtonUI::SetVisible(bool bVisible) {
  // A button hidden under the mouse (maxbtn giving way to restorebtn) must not
  // come back hot or pushed.
  if (!bVisible) {
    m_bCaptured = false;
    m_state = State::Normal;
  }
  CLabelUI::SetVisible(bVisible);
}

// m_bCaptured means that the press began on this button. Press, drag out and the button looks
// normal; drag back in and it is pushed again; release outside and no click is sent.
void CButtonUI::DoEvent(const TEventUI& event) {
  const bool inside = ::PtInRect(&m_rcItem, event.ptMouse) != FALSE;
  switch (event.Type) {
    case UIEVENT::MOUSEENTER:
      SetState(m_bCaptured ? State::Pushed : State::Hot);
      break;
    case UIEVENT::MOUSELEAVE:
      SetState(State::Normal);
      break;
    case UIEVENT::MOUSEMOVE:
      if (m_bCaptured) SetState(inside ? State::Pushed : State::Normal);
      break;
    case UIEVENT::BUTTONDOWN:
      m_bCaptured = true;
      SetState(State::Pushed);
      break;
    case UIEVENT::BUTTONUP:
      // A release whose press was elsewhere, or was cancelled or cut short by hiding the button,
      // must not click.
      if (!m_bCaptured) break;
      m_bCaptured = false;
      SetState(inside ? State::Hot : State::Normal);
      // Last: the click may close the window and free this button.
      if (inside) Activate();
      break;
    case UIEVENT::CANCELMODE:
      m_bCaptured = false;
      SetState(State::Normal);
      break;
  }
}

void CButtonUI::SetState(State state) {
  if (m_state == state) return;
  m_state = state;
  Invalidate();
}

void CButtonUI::PaintBkColor(HDC hDC) {
  // Pushed falls back to hot, and hot to normal: with only bkcolor and hotbkcolor set, a pushed
  // button shows hotbkcolor. The tests ask whether a colour is set, so a colour of value 0 still
  // counts.
  const std::optional<DWORD> color = ForState(
      m_state, m_dwBkColor, m_dwHotBkColor ? m_dwHotBkColor : m_dwBkColor,
      m_dwPushedBkColor ? m_dwPushedBkColor : (m_dwHotBkColor ? m_dwHotBkColor : m_dwBkColor));
  if (color) render::FillColor(hDC, m_rcItem, *color);
}

void CButtonUI::PaintStatusImage(HDC hDC) {
  if (!m_pManager) return;
  const CDuiString& stateImage = ForState(m_state, m_sNormalImage, m_sHotImage, m_sPushedImage);
  // A state without its own image shows the normal one.
  const CDuiString& name = stateImage.IsEmpty() ? m_sNormalImage : stateImage;
  if (name.IsEmpty()) return;
  if (const SkinImage* image = m_pManager->GetImage(name)) render::DrawImage(hDC, m_rcItem, *image);
}

void CButtonUI::PaintText(HDC hDC) {
  if (!m_pManager) return;
  // The normal state gives an empty optional, so value_or falls through to the plain text colour.
  const std::optional<DWORD> stateColor =
      ForState(m_state, std::optional<DWORD>(), m_dwHotTextColor,
               m_dwPushedTextColor ? m_dwPushedTextColor : m_dwHotTextColor);
  const DWORD color = stateColor.value_or(m_dwTextColor);
  if (!m_sGlyph.IsEmpty()) {
    PaintTextWith(hDC, m_sGlyph, color, m_pManager->GetGlyphFont(GetHeight()));
  }
  PaintTextWith(hDC, m_sText, color, m_pManager->GetFont(m_iFont));
}

}  // namespace DuiLib
