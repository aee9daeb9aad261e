#pragma once

#include <windows.h>

#include "base/scoped_handle.h"

// One client per user: a second start hands over to the running client instead of starting a second
// engine on the same profile. Main thread only.

// Claims the client's name in the user's session for as long as the object lives. The first client
// leaves its process id under the name, so that a second start finds its windows and no one else's.
class SingleInstance {
 public:
  SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another client of this user already runs.
  [[nodiscard]] bool IsFirst() const noexcept { return m_bFirst; }
  // The process id of the client that holds the name: this one when first.
  [[nodiscard]] DWORD RunningClientProcessId() const noexcept { return m_dwRunningProcessId; }

 private:
  // Declared in this order, so that the view goes before its mapping.
  velmora::UniqueHandle m_mapping;
  velmora::UniqueMappedView m_sharedProcessId;  // one DWORD
  bool m_bFirst = true;
  DWORD m_dwRunningProcessId = 0;
};

// The visible top-level window of the client process `processId`: its login window or its game
// window, both of the toolkit's class "XMLWnd" with the caption "Velmora". Null when none is
// visible (for instance while the game is hidden by the boss key).
[[nodiscard]] HWND FindVisibleClientWindow(DWORD processId);

// Brings that window to the front, restoring it if it is minimised. When none is visible, asks the
// client's hidden windows to come back (ShowClientMessage), which the game window hidden by the
// boss key does. Returns whether there was a window to bring or to ask.
bool BringClientToFront(DWORD processId);
