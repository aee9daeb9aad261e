#pragma once
// A push button: hot while the mouse is over it, pushed while the left button is
// held on it, and a "click" notification when the button is released inside it.

#include "duilib/label.h"

namespace DuiLib {

class CButtonUI : public CLabelUI {
 public:
  enum class State { Normal, Hot, Pushed };

  LPCTSTR GetClass() const override;
  bool TakesMouse() const override { return true; }
  // Sends the click notification, as a release inside the button does.
  bool Activate() override;
  State GetState() const { return m_state; }

  [[nodiscard]] bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void SetVisible(bool bVisible = true) override;
  void DoEvent(const TEventUI& event) override;

 protected:
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

 private:
  void SetState(State state);

  State m_state = State::Normal;
  bool m_bCaptured = false;  // the left button went down on this button and is still held
  std::optional<DWORD> m_dwHotBkColor;
  std::optional<DWORD> m_dwPushedBkColor;
  std::optional<DWORD> m_dwHotTextColor;
  std::optional<DWORD> m_dwPushedTextColor;
  CDuiString m_sNormalImage;
  CDuiString m_sHotImage;
  CDuiString m_sPushedImage;
  CDuiString m_sGlyph;
};

}  // namespace DuiLib
