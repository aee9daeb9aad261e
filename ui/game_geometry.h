#pragma once

#include <windows.h>

// Where the game window, its browser and the full-screen bar go. Pure functions of the rectangles
// Windows reports, so the numbers can be checked without a window. Rectangles are in the
// coordinates of their argument (screen for the work area, client for the client area), in
// pixels; the lengths the program fixes are in 96-DPI units, scaled to the `dpi` given (that of
// the window, or of the monitor it goes to), so that the windows keep their size for the player
// at any scale.

inline constexpr int kGameWindowWidth = 1440;
inline constexpr int kGameWindowHeight = 900;

inline constexpr int kBarWidth = 210;
inline constexpr int kBarHeight = 34;
// The bar hides by moving up until its bottom pixel row alone is on screen, and reveals itself one
// pixel short of fully in view.
inline constexpr int kBarHiddenOffset = 1 - kBarHeight;
inline constexpr int kBarRevealedOffset = -1;

[[nodiscard]] constexpr int RectWidth(const RECT& r) noexcept { return r.right - r.left; }
[[nodiscard]] constexpr int RectHeight(const RECT& r) noexcept { return r.bottom - r.top; }

// The game window's first rectangle, each direction on its own. Where the work area has room for
// 1440 (or 900) units, the window is centred on the span from the screen origin to the work area's
// right (or bottom) edge: the work area's left and top edges do not enter, so a taskbar on the
// left or at the top shifts nothing. Where it has not, the window is sized down to the work area
// and starts at its left (or top) edge, so that the caption bar, the only place to close or drag
// the window, is on screen.
[[nodiscard]] RECT GameWindowStartRect(const RECT& workArea, UINT dpi) noexcept;

// The caption bar across the top of the client area, keeping the bar's own height.
[[nodiscard]] RECT CaptionBarRect(const RECT& client, int captionHeight) noexcept;

// The browser below the caption bar: a fixed top of 32 units, margins of 2 on the left, 1 on the
// right and 2 at the bottom.
[[nodiscard]] RECT BrowserRect(const RECT& client, UINT dpi) noexcept;

// The primary screen in screen coordinates.
[[nodiscard]] RECT FullScreenRect(SIZE screen) noexcept;

// The normal-position rectangle that puts the window on the primary screen. A placement's
// rectangle is in work-area coordinates, so it is shifted by the work area's origin.
[[nodiscard]] RECT FullScreenPlacementRect(const RECT& workArea, SIZE screen) noexcept;

// A move or size of a full-screen window, bent back onto `screen`: whoever moves it (under Wine a
// window manager answering an earlier placement late), it keeps covering the screen. A change of
// only the z-order or the visibility passes as it is.
void KeepOnScreen(WINDOWPOS& pos, const RECT& screen) noexcept;

// The bar's first position, at the top centre of the primary screen.
[[nodiscard]] POINT BarStartPosition(SIZE screen, UINT dpi) noexcept;

// The bar's rectangle for a vertical offset in units (kBarHiddenOffset or kBarRevealedOffset; the
// bottom edge is where the offset puts it, so a hidden bar keeps one unit's rows on screen at any
// scale): centred on the span from x = 0 to the work area's right edge, and pushed left to end at
// that edge when the work area is narrower than the bar.
[[nodiscard]] RECT BarRect(const RECT& workArea, int dy, UINT dpi) noexcept;
