/*
 * Cuts a byte stream into NUL-ended messages, wherever the chunks break, and adds the NUL on the
 * way out.
 */
#include "transport/nul_framing.h"

#include <utility>

namespace engine {

void NulFramer::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\0');
    const std::string_view part = bytes.substr(0, end);
    if (!skipping_) {
      if (pending_.size() + part.size() > max_bytes_) {
        skipping_ = true;
        oversize_(pending_.size() + part.size());
        pending_ = std::string();  // gives the memory back, not just the length
      } else {
        pending_.append(part);
      }
    }
    // Without a NUL the part waits for the next Feed: "ab\0c" delivers "ab" and keeps "c".
    if (end == std::string_view::npos) return;
    if (!skipping_) messages_(std::exchange(pending_, std::string()));
    // The NUL ends a skipped message too, so the next one is read normally.
    skipping_ = false;
    bytes.remove_prefix(end + 1);
  }
}

std::string FrameMessage(std::string_view json) {
  std::string framed;
  framed.reserve(json.size() + 1);
  framed.append(json);
  framed.push_back('\0');
  return framed;
}

}  // namespace engine
