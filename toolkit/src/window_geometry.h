#pragma once
// Geometry of a skinned window's frame, kept apart from the window so it can be
// tested without one.

#include <windows.h>

namespace DuiLib {

struct FrameMetrics {
  RECT sizebox = {};      // thickness of each sizing border; 0 on a side: no border there
  int captionHeight = 0;  // height of the dragging band at the top of the client area
};

// What a point of the client area is to the system (HTCLIENT, HTCAPTION,
// HTLEFT ... HTBOTTOMRIGHT). A maximised window has no sizing borders; a point
// over a control that takes the mouse is never caption.
LRESULT FrameHitTest(const RECT& client, POINT pt, const FrameMetrics& frame, bool maximized,
                     bool overMouseControl);

// Top-left corner that centres a window of that size on reference, moved as
// little as needed to keep it inside workArea.
POINT CenteredTopLeft(SIZE window, const RECT& reference, const RECT& workArea);

// Position and size of a maximised window that fills workArea, relative to the
// monitor (as WM_GETMINMAXINFO wants them).
void MaximizedPlacement(const RECT& monitor, const RECT& workArea, POINT& position, POINT& size);

}  // namespace DuiLib
