// The browser's pipe carries DevTools messages as JSON texts, each ended by a
// NUL byte. JSON escapes every control character inside strings, so a NUL
// can only be a message's end. Pure.
#ifndef VELMORA_ENGINE_TRANSPORT_NUL_FRAMING_H_
#define VELMORA_ENGINE_TRANSPORT_NUL_FRAMING_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Frames of a 4K page fit with room to spare; a page-made monster (a title
// of hundreds of millions of characters) does not, and is never held whole.
inline constexpr size_t kMaxMessageBytes = 32u << 20;

class NulFramer {
 public:
  using MessageSink = std::function<void(std::string message)>;
  // Told the size reached once a message has outgrown the cap; the rest of
  // it is skipped up to its NUL.
  using OversizeSink = std::function<void(size_t size)>;

  NulFramer(MessageSink messages, OversizeSink oversize, size_t max_bytes = kMaxMessageBytes)
      : messages_(std::move(messages)), oversize_(std::move(oversize)), max_bytes_(max_bytes) {}

  void Feed(std::string_view bytes);

 private:
  MessageSink messages_;
  OversizeSink oversize_;
  const size_t max_bytes_;
  std::string pending_;
  bool skipping_ = false;
};

// `json` as it goes on the pipe.
std::string FrameMessage(std::string_view json);

}  // namespace engine

#endif  // VELMORA_ENGINE_TRANSPORT_NUL_FRAMING_H_
