#pragma once

#include <windows.h>

#include "ui/xml_wnd.h"

// The small bar at the top centre of the screen while the game is in full-screen mode. Three
// seconds after it appears, and three seconds after each reveal, it moves up until only its bottom
// pixel row is on screen; the mouse on that row brings it back. Its button and the Escape key ask
// the game window to leave full screen; the bar never acts on the game window directly.
//
// Main thread only: the timer and every state change run in the bar's own message handling.
//
// The timer that slides the bar back out of sight.
inline constexpr UINT_PTR TIMER_ID_BAR_HIDE = 1;
inline constexpr UINT TIMER_BAR_HIDE_INTERVAL_MS = 3000;

class CDuiFormFullScreen : public CXMLWnd {
 public:
  CDuiFormFullScreen();

  [[nodiscard]] bool IsRevealed() const noexcept { return m_bRevealed; }

  // The game window, the receiver of WM_EXIT_FULLSCREEN. Set by it after it has placed the bar.
  HWND m_hOwnerWnd = nullptr;

 protected:
  DUI_DECLARE_MESSAGE_MAP()

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  void Hide();
  void Reveal();
  // Moves the bar to its hidden or revealed height, topmost, and shows it.
  void PlaceAt(int dy);
  void AskOwnerToLeaveFullScreen() const;

  // True from a mouse-driven reveal until the next hide; reveals do not extend themselves.
  bool m_bRevealed = false;
};
