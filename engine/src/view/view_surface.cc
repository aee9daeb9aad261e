/*
 * Keeps what the view window shows, a decoded frame or a notice with buttons, and paints it.
 * Changes to the frame, notice or loading state are made under lock_, and Invalidate follows once
 * it is released; Paint later takes the same lock and draws. PaintFrame, PaintNotice and
 * SweepTrack don't lock, so their callers must hold it. Painting a notice also records where its
 * buttons are, and NoticeButtonAt tests clicks against that.
 */
#include "view/view_surface.h"

#include <algorithm>

#include "base/dpi.h"
#include "view/loading_indicator.h"

namespace engine {

namespace {

constexpr int kNoticeMargin = 16;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 30;

}  // namespace

// Lays the buttons out in one centred row under the text. With a margin of 16 and a button width
// of 120, two buttons in a client 400 wide start at 72 and 208; in one 200 wide they shrink to 92
// each and fill the row.
std::vector<RECT> NoticeButtonRects(const RECT& client, int text_bottom, size_t count, UINT dpi) {
  if (count == 0) return {};
  const int margin = velmora::ScaleToDpi(kNoticeMargin, dpi);
  const int height = velmora::ScaleToDpi(kButtonHeight, dpi);
  const int n = static_cast<int>(count);
  const int gaps = (n - 1) * margin;
  const int room = static_cast<int>(client.right - client.left);
  // When the gaps alone exceed the room, the width stops at 0 instead of going negative.
  const int width =
      std::max(0, std::min(velmora::ScaleToDpi(kButtonWidth, dpi), (room - gaps) / n));
  const int left = client.left + std::max(0, (room - (n * width + gaps)) / 2);
  // A long text pushes the row down only as far as the client's bottom edge, where it covers the
  // text. In a client shorter than a button, the top edge wins.
  const int top =
      std::max<int>(client.top, std::min<int>(text_bottom + margin, client.bottom - height));
  std::vector<RECT> rects;
  for (int i = 0; i < n; ++i) {
    const int x = left + i * (width + margin);
    rects.push_back({x, top, x + width, top + height});
  }
  return rects;
}

SIZE ShownFrameSize(SIZE frame, UINT frame_dpi, UINT window_dpi) {
  // A frame DPI of 0 leaves the size as it is and keeps the division below from failing. Otherwise
  // 1000 pixels at 96 DPI show as 1500 at 144.
  if (frame_dpi == window_dpi || frame_dpi == 0) return frame;
  return {MulDiv(frame.cx, static_cast<int>(window_dpi), static_cast<int>(frame_dpi)),
          MulDiv(frame.cy, static_cast<int>(window_dpi), static_cast<int>(frame_dpi))};
}

void ViewSurface::AttachWindow(HWND hwnd) {
  hwnd_ = hwnd;
  // Without a window there is no DPI to read, and Invalidate does nothing.
  if (!hwnd) return;
  std::lock_guard lock(lock_);
  window_dpi_ = velmora::WindowDpi(hwnd);
}

FrameStamp ViewSurface::StampArrival() { return {++arrivals_, std::chrono::steady_clock::now()}; }

void ViewSurface::DecodeFrame(FrameStamp stamp, const Decode& decode) {
  {
    std::lock_guard lock(lock_);
    // Frames may finish decoding out of order: once number 6 is in, number 5 is dropped.
    if (stamp.sequence <= frame_stamp_.sequence) return;
    // A failed decode leaves an empty frame but still takes the stamp, so an older frame can't
    // replace it. Paint waits on lock_ while decode runs.
    if (!decode(frame_)) frame_ = {};
    frame_stamp_ = stamp;
  }
  Invalidate();
}

void ViewSurface::DropFrame() {
  {
    std::lock_guard lock(lock_);
    frame_ = {};
    // Taking the latest arrival number also rejects frames stamped earlier but not yet decoded:
    // after arrival 7, the next one accepted is 8.
    frame_stamp_ = {arrivals_, {}};
  }
  Invalidate();
}

void ViewSurface::SetNotice(std::wstring notice, bool offers_restart, std::wstring button) {
  std::vector<std::wstring> buttons;
  if (offers_restart) buttons.push_back(std::move(button));
  ShowNotice(std::move(notice), std::move(buttons), true);
}

void ViewSurface::SetNoticeWithChoice(std::wstring notice, std::vector<std::wstring> buttons) {
  ShowNotice(std::move(notice), std::move(buttons), false);
}

void ViewSurface::ShowNotice(std::wstring notice, std::vector<std::wstring> buttons,
                             bool click_anywhere) {
  {
    std::lock_guard lock(lock_);
    notice_ = std::move(notice);
    // An empty notice takes its buttons with it, which lets the frame show again.
    notice_buttons_ = notice_.empty() ? std::vector<std::wstring>{} : std::move(buttons);
    click_anywhere_ = click_anywhere && !notice_buttons_.empty();
    // The old rectangles belong to the old buttons. Until the next paint fills them in, no single
    // button can be hit.
    button_rects_.clear();
  }
  Invalidate();
}

void ViewSurface::SetLoading(bool loading) {
  {
    std::lock_guard lock(lock_);
    if (loading_ == loading) return;
    loading_ = loading;
  }
  Invalidate();
}

void ViewSurface::SetFrameDpi(UINT frame_dpi, UINT window_dpi) {
  {
    std::lock_guard lock(lock_);
    if (frame_dpi_ == frame_dpi && window_dpi_ == window_dpi) return;
    frame_dpi_ = frame_dpi;
    window_dpi_ = window_dpi;
  }
  Invalidate();
}

std::optional<RECT> ViewSurface::AnimatedRect(const RECT& client) {
  // Locks for callers outside Paint, which already holds lock_ when it calls SweepTrack itself.
  std::lock_guard lock(lock_);
  return SweepTrack(client);
}

std::optional<RECT> ViewSurface::SweepTrack(const RECT& client) const {
  if (!notice_.empty()) return std::nullopt;
  // A notice hides both tracks. With no frame the waiting track shows whether or not the page is
  // loading; over a frame, only loading shows one.
  if (frame_.width == 0 || frame_.height == 0) return WaitingTrackRect(client, window_dpi_);
  if (loading_) return LoadingTrackRect(client, window_dpi_);
  return std::nullopt;
}

std::optional<size_t> ViewSurface::NoticeButtonAt(POINT point) {
  std::lock_guard lock(lock_);
  // For a notice set through SetNotice with a button, a click at any point counts as that button,
  // even before the first paint.
  if (click_anywhere_) return 0;
  for (size_t i = 0; i < button_rects_.size() && i < notice_buttons_.size(); ++i) {
    if (PtInRect(&button_rects_[i], point)) return i;
  }
  return std::nullopt;
}

ViewStats ViewSurface::TakeStats() {
  std::lock_guard lock(lock_);
  ViewStats stats;
  stats.frames_received = arrivals_;
  stats.frames_painted = frames_painted_;
  // The swap hands the samples over and leaves the list empty for the next period, while the frame
  // counters run on.
  stats.paint_delays_ms.swap(paint_delays_ms_);
  stats.notice_shown = !notice_.empty();
  stats.offers_restart = !notice_buttons_.empty();
  stats.notice = notice_;
  stats.notice_buttons = notice_buttons_;
  stats.notice_button_rects = button_rects_;
  return stats;
}

void ViewSurface::Invalidate() {
  // No background erase is asked for, since Paint covers the whole client area itself.
  if (HWND hwnd = hwnd_) InvalidateRect(hwnd, nullptr, FALSE);
}

void ViewSurface::Paint(HDC dc, const RECT& client) {
  std::lock_guard lock(lock_);
  if (notice_.empty()) {
    PaintFrame(dc, client);
  } else {
    PaintNotice(dc, client);
  }
  if (const std::optional<RECT> track = SweepTrack(client)) {
    // The sweep's position follows from the time since a fixed start, so extra or missed paints
    // don't change its speed.
    const auto elapsed = std::chrono::steady_clock::now() - sweep_epoch_;
    PaintSweep(dc, *track, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }
}

void ViewSurface::PaintNotice(HDC dc, const RECT& client) {
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT text = client;
  const int margin = velmora::ScaleToDpi(kNoticeMargin, window_dpi_);
  InflateRect(&text, -margin, -margin);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  const int length = static_cast<int>(notice_.size());
  RECT measured = text;
  // DT_CALCRECT draws nothing; it sets measured.bottom to the end of the wrapped text, where the
  // buttons go.
  DrawTextW(dc, notice_.c_str(), length, &measured, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
  DrawTextW(dc, notice_.c_str(), length, &text, DT_LEFT | DT_WORDBREAK);
  button_rects_ = NoticeButtonRects(client, measured.bottom, notice_buttons_.size(), window_dpi_);
  for (size_t i = 0; i < button_rects_.size(); ++i) {
    RECT& button = button_rects_[i];
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawTextW(dc, notice_buttons_[i].c_str(), -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(dc, old_font);
}

void ViewSurface::PaintFrame(HDC dc, const RECT& client) {
  const SIZE shown = ShownFrameSize({frame_.width, frame_.height}, frame_dpi_, window_dpi_);
  const int width = shown.cx;
  const int height = shown.cy;
  if (width > 0 && height > 0) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = frame_.width;
    info.bmiHeader.biHeight = -frame_.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At equal size the pixels are copied one to one; only a frame of another DPI is stretched.
    if (width == frame_.width && height == frame_.height) {
      SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, frame_.pixels.data(), &info,
                        DIB_RGB_COLORS);
    } else {
      const int old_mode = SetStretchBltMode(dc, HALFTONE);
      // Windows asks for the brush origin to be set again after HALFTONE, or brushes may be
      // misaligned.
      SetBrushOrgEx(dc, 0, 0, nullptr);
      StretchDIBits(dc, 0, 0, width, height, 0, 0, frame_.width, frame_.height,
                    frame_.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
      SetStretchBltMode(dc, old_mode);
    }
    // Repainting the same frame, as after the window was uncovered, counts neither as a new frame
    // nor as a delay.
    if (frame_stamp_.sequence > painted_sequence_) {
      painted_sequence_ = frame_stamp_.sequence;
      ++frames_painted_;
      // Once the list is full, further delays go unrecorded until TakeStats empties it.
      if (paint_delays_ms_.size() < kMaxDelaySamples) {
        paint_delays_ms_.push_back(std::chrono::duration<double, std::milli>(
                                       std::chrono::steady_clock::now() - frame_stamp_.received)
                                       .count());
      }
    }
  }
  // White where the frame does not reach, as before the first frame.
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // The strips don't overlap: for a 640x480 frame in an 800x600 client, the right one is 160 wide
  // and full height, the lower one 640 wide and 120 high. Without a frame the right one covers
  // everything.
  const RECT right = {width, 0, client.right, client.bottom};
  const RECT below = {0, height, width, client.bottom};
  if (right.left < right.right) FillRect(dc, &right, white);
  if (below.top < below.bottom) FillRect(dc, &below, white);
}

}  // namespace engine
