// Decodes screencast JPEGs with WIC on threads of its own, so that the
// receive thread never waits for a decode. A large frame takes WIC longer to
// decode than the page takes to draw one, so a few threads decode at once;
// the surface puts their results back in arrival order. Only the newest
// frame matters: one that arrives while every thread is busy replaces any
// still waiting.
#ifndef VELMORA_ENGINE_VIEW_FRAME_DECODER_H_
#define VELMORA_ENGINE_VIEW_FRAME_DECODER_H_

#include <windows.h>
#include <wincodec.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "launch/win_handle.h"
#include "view/view_surface.h"

namespace engine {

class FrameDecoder {
 public:
  explicit FrameDecoder(std::shared_ptr<ViewSurface> surface);
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // The receive thread, in the order frames arrive.
  void Submit(std::string jpeg_base64);

 private:
  static DWORD WINAPI Main(void* self);
  void Run();

  std::shared_ptr<ViewSurface> surface_;
  std::mutex lock_;
  std::condition_variable wake_;
  struct Waiting {
    std::string jpeg_base64;
    FrameStamp stamp;
  };
  std::optional<Waiting> waiting_;
  bool stopping_ = false;
  std::vector<UniqueHandle> threads_;
};

// One JPEG to pixels; null for data WIC cannot read.
std::optional<Bitmap> DecodeJpeg(IWICImagingFactory* factory, const std::string& jpeg_base64);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_FRAME_DECODER_H_
