// What a browser's child window shows: the newest decoded frame, or a plain
// notice when there is no browser to show. Written by the frame decoder's
// thread and the engine's UI thread, painted on the window's thread.
#ifndef VELMORA_ENGINE_VIEW_VIEW_SURFACE_H_
#define VELMORA_ENGINE_VIEW_VIEW_SURFACE_H_

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Top-down rows of 32-bit BGRA pixels.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

class ViewSurface {
 public:
  void AttachWindow(HWND hwnd) { hwnd_ = hwnd; }
  [[nodiscard]] HWND window() const { return hwnd_; }

  void SetFrame(Bitmap frame);
  void SetNotice(std::wstring notice);
  // The frame at the top left, white around it; or the notice.
  void Paint(HDC dc, const RECT& client);

 private:
  void Invalidate();

  std::atomic<HWND> hwnd_{nullptr};
  std::mutex lock_;
  Bitmap frame_;
  std::wstring notice_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_VIEW_SURFACE_H_
