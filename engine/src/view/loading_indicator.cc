/*
 * Places a thin track in the client area and paints a segment moving along it. PaintSweep takes
 * either track and gets the segment from SweepSegmentRect. The position follows from the elapsed
 * time alone, so no state is kept between paints.
 */
#include "view/loading_indicator.h"

#include <algorithm>

#include "base/dpi.h"

namespace engine {

namespace {

constexpr int kWaitingWidth = 160;
constexpr int kWaitingHeight = 4;
constexpr int kWaitingMargin = 16;
constexpr int kLoadingHeight = 3;
constexpr uint64_t kSweepPeriodMs = 1200;

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  // At the start of a period the clipped segment has no width, so there is nothing to fill.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

RECT WaitingTrackRect(const RECT& client, UINT dpi) {
  const int client_width = client.right - client.left;
  const int margin = velmora::ScaleToDpi(kWaitingMargin, dpi);
  const int height = velmora::ScaleToDpi(kWaitingHeight, dpi);
  // A client 100 wide at 96 DPI gets 100 - 32 = 68; below 32 the width stops at 0.
  const int width =
      std::max(0, std::min(velmora::ScaleToDpi(kWaitingWidth, dpi), client_width - 2 * margin));
  const int left = client.left + (client_width - width) / 2;
  const int top = client.top + (client.bottom - client.top - height) / 2;
  return {left, top, left + width, top + height};
}

RECT LoadingTrackRect(const RECT& client, UINT dpi) {
  return {client.left, client.top, client.right,
          std::min<LONG>(client.bottom, client.top + velmora::ScaleToDpi(kLoadingHeight, dpi))};
}

RECT SweepSegmentRect(const RECT& track, uint64_t elapsed_ms) {
  const int width = track.right - track.left;
  const int segment = width / 3;
  // From fully left of the track to fully right of it.
  const int travel = width + segment;
  // Multiplying first, in 64 bits, keeps the fraction: for a track of 160, travel is 213, and 600
  // ms gives 213 * 600 / 1200 = 106.
  const int offset = static_cast<int>(travel * (elapsed_ms % kSweepPeriodMs) / kSweepPeriodMs);
  const int left = track.left - segment + offset;
  return {std::max<LONG>(track.left, left), track.top, std::min<LONG>(track.right, left + segment),
          track.bottom};
}

void PaintSweep(HDC dc, const RECT& track, uint64_t elapsed_ms) {
  const COLORREF old_colour = GetBkColor(dc);
  Fill(dc, track, kSweepTrackColour);
  Fill(dc, SweepSegmentRect(track, elapsed_ms), kSweepSegmentColour);
  SetBkColor(dc, old_colour);
}

}  // namespace engine
