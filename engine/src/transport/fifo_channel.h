// The DevTools pipe as the host launcher relays it to a client under Wine:
// two FIFOs of the host, opened as files, one for each direction, whose
// names are gone once both ends are open. Overlapped, so that every wait on
// them can be cut short: by Close, by the end of our output, or by a time.
#ifndef VELMORA_ENGINE_TRANSPORT_FIFO_CHANNEL_H_
#define VELMORA_ENGINE_TRANSPORT_FIFO_CHANNEL_H_

#include <windows.h>

#include <mutex>

#include "base/scoped_handle.h"
#include "transport/byte_channel.h"

namespace engine {

class FifoChannel : public ByteChannel {
 public:
  // Both handles opened with FILE_FLAG_OVERLAPPED.
  FifoChannel(velmora::UniqueHandle from_launcher, velmora::UniqueHandle to_launcher);
  FifoChannel(const FifoChannel&) = delete;
  FifoChannel& operator=(const FifoChannel&) = delete;

  size_t Read(char* buffer, size_t size) override { return ReadWithin(buffer, size, INFINITE); }
  bool Write(const char* data, size_t size) override;
  void Close() override;

  // Read, waiting at most `timeout_ms`: 0 also when nothing came in time.
  size_t ReadWithin(char* buffer, size_t size, DWORD timeout_ms);
  // Ends our output only: the launcher then ends the browser and closes the
  // stream, which the reader sees; true once it has within `timeout_ms`.
  bool EndOutputAndWait(unsigned timeout_ms);

 private:
  // Waits for `io` on `file` or any of `stops`; false when a stop came first
  // or the operation failed.
  static bool Finish(HANDLE file, OVERLAPPED& io, std::initializer_list<HANDLE> stops,
                     DWORD timeout_ms, DWORD& done);

  const velmora::UniqueHandle from_launcher_;  // the reader's alone
  const velmora::UniqueHandle read_done_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::mutex write_lock_;  // guards to_launcher_ and write_done_
  velmora::UniqueHandle to_launcher_;
  const velmora::UniqueHandle write_done_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  // Manual-reset, set once.
  const velmora::UniqueHandle closed_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  const velmora::UniqueHandle output_ending_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  const velmora::UniqueHandle peer_gone_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

}  // namespace engine

#endif  // VELMORA_ENGINE_TRANSPORT_FIFO_CHANNEL_H_
