// Decodes screencast JPEGs on one thread of its own per browser, so that the
// receive thread never waits for a decode. Only the newest frame matters: one
// that arrives while a decode runs replaces any still waiting. Frames are
// decoded straight into the pixels the view shows, so a steady page costs no
// allocation per frame and no second copy of the screen.
#ifndef VELMORA_ENGINE_VIEW_FRAME_DECODER_H_
#define VELMORA_ENGINE_VIEW_FRAME_DECODER_H_

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "base/scoped_handle.h"
#include "view/view_surface.h"

namespace engine {

class FrameDecoder {
 public:
  explicit FrameDecoder(std::shared_ptr<DecodedFrameSink> sink);
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // The receive thread, in the order frames arrive.
  void Submit(std::string jpeg_base64);

 private:
  static DWORD WINAPI Main(void* self);
  void Run();
  void Decode(const std::string& jpeg_base64, FrameStamp stamp);

  std::shared_ptr<DecodedFrameSink> sink_;
  // Guarded by lock_, shared by the receive and the decoder thread.
  std::mutex lock_;
  std::condition_variable wake_;
  std::string waiting_;
  FrameStamp waiting_stamp_;
  bool has_waiting_ = false;
  bool stopping_ = false;
  velmora::UniqueHandle thread_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_FRAME_DECODER_H_
