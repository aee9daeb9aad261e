// Bytes off the browser's pipe, cut into reads as the pipe may deliver them.
// The first two bytes choose the message cap and the read size; the messages
// that come out must not depend on how the bytes were cut.
#include "fuzz_input.h"
#include "transport/nul_framing.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using engine::FrameMessage;
using engine::NulFramer;

namespace {

struct Framed {
  std::vector<std::string> messages;
  std::vector<size_t> oversized;
  NulFramer framer;

  explicit Framed(size_t max_bytes)
      : framer([this](std::string message) { messages.push_back(std::move(message)); },
               [this](size_t size) { oversized.push_back(size); }, max_bytes) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t max_bytes = 1 + data[0] % 64;
  const size_t read_size = 1 + data[1] % 16;
  const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

  Framed whole(max_bytes);
  whole.framer.Feed(stream);
  Framed cut(max_bytes);
  for (size_t at = 0; at < stream.size(); at += read_size) {
    cut.framer.Feed(stream.substr(at, read_size));
  }
  FUZZ_CHECK(cut.messages == whole.messages);
  FUZZ_CHECK(cut.oversized.size() == whole.oversized.size());
  for (const std::string& message : whole.messages) {
    FUZZ_CHECK(message.size() <= max_bytes);
    FUZZ_CHECK(message.find('\0') == std::string::npos);
  }
  for (const size_t oversize : cut.oversized) FUZZ_CHECK(oversize > max_bytes);

  // A message framed for the pipe is read back whole.
  if (!whole.messages.empty()) {
    Framed again(max_bytes);
    again.framer.Feed(FrameMessage(whole.messages.front()));
    FUZZ_CHECK(again.messages.size() == 1 && again.messages[0] == whole.messages.front());
  }
  return 0;
}
