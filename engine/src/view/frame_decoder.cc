/*
 * Takes base64 JPEG frames from one thread and decodes them into the sink's bitmap on another.
 * Submit stamps a frame, puts it in a single waiting slot and wakes Run, which empties the slot
 * under the lock and decodes outside it. A frame that cannot be decoded is logged with its
 * sequence number and dropped.
 */
#include "view/frame_decoder.h"

#include "common/engine_thread.h"
#include "common/log.h"
#include "devtools/base64.h"
#include "view/jpeg_decode.h"

namespace engine {

FrameDecoder::FrameDecoder(std::shared_ptr<DecodedFrameSink> sink) : sink_(std::move(sink)) {
  // Started in the body, once the members Run uses are initialized.
  thread_.reset(CreateThread(nullptr, 0, &FrameDecoder::Main, this, 0, nullptr));
}

FrameDecoder::~FrameDecoder() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_) WaitForSingleObject(thread_.get(), 5000);
}

void FrameDecoder::Submit(std::string jpeg_base64) {
  // Stamped before the frame can be overwritten in the slot, so replaced frames are stamped as
  // well.
  const FrameStamp stamp = sink_->StampArrival();
  {
    std::lock_guard lock(lock_);
    waiting_ = std::move(jpeg_base64);
    waiting_stamp_ = stamp;
    has_waiting_ = true;
  }
  wake_.notify_one();
}

DWORD WINAPI FrameDecoder::Main(void* self) {
  static_cast<FrameDecoder*>(self)->Run();
  return 0;
}

void FrameDecoder::Run() {
  std::string jpeg_base64;
  while (true) {
    FrameStamp stamp;
    {
      std::unique_lock lock(lock_);
      wake_.wait(lock, [this] { return stopping_ || has_waiting_; });
      // Stopping wins over a frame still waiting.
      if (stopping_) return;
      // The swap keeps the lock short. It leaves the previous frame's text in waiting_, which
      // has_waiting_ marks as spent until Submit overwrites it.
      jpeg_base64.swap(waiting_);
      stamp = waiting_stamp_;
      has_waiting_ = false;
    }
    // A frame the page made to break the decoder costs that frame alone.
    RunLoggingFailures("decoding a frame", [&] { Decode(jpeg_base64, stamp); });
  }
}

void FrameDecoder::Decode(const std::string& jpeg_base64, FrameStamp stamp) {
  const auto jpeg = Base64Decode(jpeg_base64);
  std::wstring why_not;
  if (!jpeg) {
    why_not = L"not base64";
  } else if (!IsWholeJpeg(*jpeg)) {
    // Refused before the shown pixels are touched: the frame before stays.
    why_not = kNotAWholeJpeg;
  } else {
    // The sink supplies the bitmap and learns from the returned bool whether it was filled; the
    // reason for a failure leaves through why_not.
    sink_->DecodeFrame(stamp, [&](Bitmap& into) {
      const velmora::Result<void> decoded = DecodeJpeg(*jpeg, into);
      if (!decoded) why_not = decoded.error();
      return static_cast<bool>(decoded);
    });
  }
  if (!why_not.empty()) Log(L"frame " + std::to_wstring(stamp.sequence) + L" dropped: " + why_not);
}

}  // namespace engine
