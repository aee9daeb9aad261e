// What a browser's child window shows: the newest decoded frame, or a plain
// notice when there is no browser to show; a loading sweep until the first
// frame and over a frame whose page is still loading. Written by the frame
// decoder's thread and the engine's callback thread, painted on the window's thread.
#ifndef VELMORA_ENGINE_VIEW_VIEW_SURFACE_H_
#define VELMORA_ENGINE_VIEW_VIEW_SURFACE_H_

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Top-down rows of 32-bit BGRX pixels.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// When a frame arrived, and its place in the order of arrival.
struct FrameStamp {
  uint64_t sequence = 0;
  std::chrono::steady_clock::time_point received{};
};

// For tests and the benchmark: what the window has shown so far.
struct ViewStats {
  uint64_t frames_received = 0;
  uint64_t frames_painted = 0;
  // Receive-to-paint of each painted frame since the last read, bounded.
  std::vector<double> paint_delays_ms;
  bool notice_shown = false;
  bool offers_restart = false;  // the notice has a button
  std::wstring notice;
  std::vector<std::wstring> notice_buttons;
  std::vector<RECT> notice_button_rects;  // where the last paint put them
};

// Where decoded frames go: the view's surface, or a test's double.
class DecodedFrameSink {
 public:
  virtual ~DecodedFrameSink() = default;
  // Receive thread, in the order frames arrive.
  [[nodiscard]] virtual FrameStamp StampArrival() = 0;
  // Decoder thread. Runs `decode` straight into the pixels shown, reused from
  // frame to frame, so that no second copy of what the screen shows is held;
  // painting waits meanwhile. A frame that arrived before the one shown is not
  // decoded, so an older frame never replaces a newer one on screen. When
  // `decode` fails part way, the view is white until the next frame.
  using Decode = std::function<bool(Bitmap&)>;
  virtual void DecodeFrame(FrameStamp stamp, const Decode& decode) = 0;
};

class ViewSurface : public DecodedFrameSink {
 public:
  // Window thread: the window shown on, and its DPI.
  void AttachWindow(HWND hwnd);
  [[nodiscard]] HWND window() const { return hwnd_; }

  [[nodiscard]] FrameStamp StampArrival() override;
  void DecodeFrame(FrameStamp stamp, const Decode& decode) override;
  // The page is gone, or what it showed is stale: nothing until a frame that
  // arrives after this call; one that arrived before it, still being decoded,
  // is never painted.
  void DropFrame();
  // `button` names what a click anywhere on the notice does, when it offers
  // that.
  void SetNotice(std::wstring notice, bool offers_restart, std::wstring button = L"Restart");
  // A notice with a button for each choice; only a click on a button counts.
  void SetNoticeWithChoice(std::wstring notice, std::vector<std::wstring> buttons);
  void ClearNotice() { SetNotice({}, false); }
  // Callback thread: whether the page's main frame is loading.
  void SetLoading(bool loading);
  // Any thread: the DPI frames are drawn at (the browser's) and the window's.
  // Where they differ (a window on a monitor of another scale than the
  // browser's) frames are drawn scaled to the window's; else pixel for pixel.
  void SetFrameDpi(UINT frame_dpi, UINT window_dpi);
  // The frame at the top left, white around it; or the notice. The sweep
  // over it while there is no frame or the page is loading.
  void Paint(HDC dc, const RECT& client);
  // Window thread: the part of `client` that moves, for the window to paint
  // again a little later; nothing when the picture is still.
  [[nodiscard]] std::optional<RECT> AnimatedRect(const RECT& client);

  // Window thread: the notice's button that a click at `point` of the
  // client area presses, by its place; nothing when it presses none.
  [[nodiscard]] std::optional<size_t> NoticeButtonAt(POINT point);
  // Takes the delays measured so far.
  [[nodiscard]] ViewStats TakeStats();

 private:
  static constexpr size_t kMaxDelaySamples = 4096;

  void ShowNotice(std::wstring notice, std::vector<std::wstring> buttons, bool click_anywhere);
  void Invalidate();
  void PaintNotice(HDC dc, const RECT& client);
  void PaintFrame(HDC dc, const RECT& client);
  std::optional<RECT> SweepTrack(const RECT& client) const;  // under lock_

  std::atomic<HWND> hwnd_{nullptr};
  std::atomic<uint64_t> arrivals_{0};
  std::mutex lock_;
  Bitmap frame_;
  FrameStamp frame_stamp_;
  uint64_t painted_sequence_ = 0;
  uint64_t frames_painted_ = 0;
  std::vector<double> paint_delays_ms_;
  std::wstring notice_;
  std::vector<std::wstring> notice_buttons_;
  bool click_anywhere_ = false;     // a notice of one button: the whole notice is it
  std::vector<RECT> button_rects_;  // where the last paint put the buttons
  bool loading_ = false;
  UINT frame_dpi_ = 96;
  UINT window_dpi_ = 96;
  const std::chrono::steady_clock::time_point sweep_epoch_ = std::chrono::steady_clock::now();
};

// Where the notice's `count` buttons sit: in a row centred below the text,
// narrower when the window is, their sizes in 96-DPI pixels at the window's
// `dpi`. Pure.
std::vector<RECT> NoticeButtonRects(const RECT& client, int text_bottom, size_t count, UINT dpi);

// The size a frame of `frame` pixels, drawn at `frame_dpi`, takes in a window
// at `window_dpi`: its own where the two agree. Pure.
SIZE ShownFrameSize(SIZE frame, UINT frame_dpi, UINT window_dpi);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_VIEW_SURFACE_H_
