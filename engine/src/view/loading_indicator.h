// The quiet sign that a page is on its way: a short segment sweeping along a
// thin track. In the middle of the window while there is nothing to show, along
// its top edge over a frame whose page is still loading. Pure geometry, and the
// GDI drawing of it.
#ifndef VELMORA_ENGINE_VIEW_LOADING_INDICATOR_H_
#define VELMORA_ENGINE_VIEW_LOADING_INDICATOR_H_

#include <windows.h>

#include <cstdint>

namespace engine {

// How often the sweep moves on.
inline constexpr unsigned kSweepStepMs = 40;
inline constexpr COLORREF kSweepTrackColour = RGB(196, 212, 240);
inline constexpr COLORREF kSweepSegmentColour = RGB(70, 118, 200);

// Centred, 160 x 4 (96-DPI pixels, scaled to the window's `dpi`); narrower in
// a window too small for it.
RECT WaitingTrackRect(const RECT& client, UINT dpi);
// The top edge, 3 (96-DPI) pixels high.
RECT LoadingTrackRect(const RECT& client, UINT dpi);
// The segment at `elapsed_ms`: a third of the track long, it enters at the
// left and leaves at the right once a period; clipped to the track.
RECT SweepSegmentRect(const RECT& track, uint64_t elapsed_ms);
void PaintSweep(HDC dc, const RECT& track, uint64_t elapsed_ms);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_LOADING_INDICATOR_H_
