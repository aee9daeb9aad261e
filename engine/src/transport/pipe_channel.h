// The browser's own end of the DevTools pipe on Windows: two anonymous pipes,
// one for each direction, whose other ends the browser inherited.
#ifndef VELMORA_ENGINE_TRANSPORT_PIPE_CHANNEL_H_
#define VELMORA_ENGINE_TRANSPORT_PIPE_CHANNEL_H_

#include <windows.h>

#include <atomic>

#include "base/scoped_handle.h"
#include "transport/byte_channel.h"

namespace engine {

class PipeChannel : public ByteChannel {
 public:
  PipeChannel(velmora::UniqueHandle from_browser, velmora::UniqueHandle to_browser)
      : from_browser_(std::move(from_browser)), to_browser_(std::move(to_browser)) {}

  size_t Read(char* buffer, size_t size) override;
  bool Write(const char* data, size_t size) override;
  void Close() override;

 private:
  velmora::UniqueHandle from_browser_;
  velmora::UniqueHandle to_browser_;
  std::atomic<bool> closed_{false};
};

}  // namespace engine

#endif  // VELMORA_ENGINE_TRANSPORT_PIPE_CHANNEL_H_
