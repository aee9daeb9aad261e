#include "transport/socket_channel.h"

#include <algorithm>
#include <cstring>

namespace engine {

SocketChannel::~SocketChannel() { closesocket(socket_); }

size_t SocketChannel::Read(char* buffer, size_t size) {
  if (!early_bytes_.empty()) {
    const size_t n = std::min(size, early_bytes_.size());
    std::memcpy(buffer, early_bytes_.data(), n);
    early_bytes_.erase(0, n);
    return n;
  }
  const int n = closed_ ? 0 : recv(socket_, buffer, static_cast<int>(size), 0);
  if (n > 0) return static_cast<size_t>(n);
  SetEvent(peer_gone_.get());
  return 0;
}

bool SocketChannel::Write(const char* data, size_t size) {
  while (size > 0) {
    if (closed_) return false;
    const int n = send(socket_, data, static_cast<int>(size), 0);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SocketChannel::EndOutputAndWait(unsigned timeout_ms) {
  if (!closed_) shutdown(socket_, SD_SEND);
  return WaitForSingleObject(peer_gone_.get(), timeout_ms) == WAIT_OBJECT_0;
}

void SocketChannel::Close() {
  // The launcher ends the browser once our side of the stream ends; the
  // socket itself is closed when the object goes, after the reader and the
  // writer have left it.
  if (!closed_.exchange(true)) shutdown(socket_, SD_BOTH);
}

}  // namespace engine
