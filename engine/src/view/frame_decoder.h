// Decodes screencast JPEGs with WIC on a thread of its own, so that the
// receive thread never waits for a decode. Only the newest frame matters: a
// frame that arrives while another is decoded replaces any still waiting.
#ifndef VELMORA_ENGINE_VIEW_FRAME_DECODER_H_
#define VELMORA_ENGINE_VIEW_FRAME_DECODER_H_

#include <windows.h>
#include <wincodec.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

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
  UniqueHandle thread_;
};

// One JPEG to pixels; null for data WIC cannot read.
std::optional<Bitmap> DecodeJpeg(IWICImagingFactory* factory, const std::string& jpeg_base64);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_FRAME_DECODER_H_
