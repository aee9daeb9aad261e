// The DevTools pipe as the host launcher relays it to a client under Wine: a
// connected loopback socket whose peer has proved it is our launcher.
#ifndef VELMORA_ENGINE_TRANSPORT_SOCKET_CHANNEL_H_
#define VELMORA_ENGINE_TRANSPORT_SOCKET_CHANNEL_H_

#include <winsock2.h>

#include <atomic>
#include <string>

#include "base/scoped_handle.h"
#include "transport/byte_channel.h"

namespace engine {

class SocketChannel : public ByteChannel {
 public:
  // Takes the socket, and the bytes already read from it past the handshake.
  SocketChannel(SOCKET socket, std::string early_bytes)
      : socket_(socket), early_bytes_(std::move(early_bytes)) {}
  ~SocketChannel() override;
  SocketChannel(const SocketChannel&) = delete;
  SocketChannel& operator=(const SocketChannel&) = delete;

  size_t Read(char* buffer, size_t size) override;
  bool Write(const char* data, size_t size) override;
  void Close() override;

  // Ends our output only: the launcher then ends the browser and closes the
  // stream, which the reader sees; true once it has within `timeout_ms`.
  bool EndOutputAndWait(unsigned timeout_ms);

 private:
  const SOCKET socket_;
  const velmora::UniqueHandle peer_gone_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::string early_bytes_;  // the reader's alone
  std::atomic<bool> closed_{false};
};

}  // namespace engine

#endif  // VELMORA_ENGINE_TRANSPORT_SOCKET_CHANNEL_H_
