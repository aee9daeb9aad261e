// A duplex byte stream to the browser: one thread reads, another writes, and
// Close, from any thread, wakes both and tells the peer that we are gone.
#ifndef VELMORA_ENGINE_TRANSPORT_BYTE_CHANNEL_H_
#define VELMORA_ENGINE_TRANSPORT_BYTE_CHANNEL_H_

#include <cstddef>
#include <memory>

namespace engine {

class ByteChannel {
 public:
  virtual ~ByteChannel() = default;

  // Blocks until some bytes come; 0 once the stream has ended or failed.
  virtual size_t Read(char* buffer, size_t size) = 0;
  // Blocks until all of `data` is written; false once the stream is broken.
  virtual bool Write(const char* data, size_t size) = 0;
  virtual void Close() = 0;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_TRANSPORT_BYTE_CHANNEL_H_
