#pragma once

#include <windows.h>

// One client per user: a second start hands over to the running client instead of starting a second
// engine on the same profile. Main thread only.

// Holds the client's named mutex for as long as the object lives.
class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another client of this user already holds the mutex.
  [[nodiscard]] bool IsFirst() const noexcept { return m_bFirst; }

 private:
  HANDLE m_hMutex = nullptr;
  bool m_bFirst = true;
};

// The running client's visible top-level window: the login window or the game window, both of the
// toolkit's class "XMLWnd" with the caption "Velmora". Null when none is visible (for instance
// while the game is hidden by the boss key).
[[nodiscard]] HWND FindVisibleClientWindow();

// Brings the running client's visible window to the front, restoring it if it is minimised. Returns
// whether there was one.
bool BringRunningClientToFront();
