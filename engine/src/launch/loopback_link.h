// The loopback link to the host launcher under Wine: lines until the browser
// runs, then the relay of the browser's DevTools pipe. One thread uses a
// link at a time.
#ifndef VELMORA_ENGINE_LAUNCH_LOOPBACK_LINK_H_
#define VELMORA_ENGINE_LAUNCH_LOOPBACK_LINK_H_

#include <winsock2.h>

#include <memory>
#include <string>

#include "base/result.h"

namespace engine {

class LoopbackLink {
 public:
  LoopbackLink(SOCKET socket, std::string pending)
      : socket_(socket), pending_(std::move(pending)) {}
  ~LoopbackLink();
  LoopbackLink(const LoopbackLink&) = delete;
  LoopbackLink& operator=(const LoopbackLink&) = delete;

  [[nodiscard]] bool SendLine(const std::string& line);
  // One line without its newline; fails on timeout or a closed link.
  velmora::Result<std::string> ReceiveLine(unsigned timeout_ms);
  // Gives up the socket, with what was read past the last line.
  SOCKET Release(std::string& unread);

 private:
  SOCKET socket_;
  std::string pending_;
};

class LoopbackListener {
 public:
  static std::unique_ptr<LoopbackListener> Open();
  ~LoopbackListener();

  [[nodiscard]] unsigned short port() const { return port_; }
  // The first peer whose opening bytes are `greeting`; every other peer is
  // dropped as soon as it says something else or keeps silent too long. Null
  // when no such peer comes in time.
  std::unique_ptr<LoopbackLink> AcceptGreeted(const std::string& greeting, unsigned timeout_ms);

 private:
  LoopbackListener(SOCKET socket, unsigned short port) : socket_(socket), port_(port) {}

  SOCKET socket_;
  unsigned short port_;
};

std::string ToUtf8Line(const std::wstring& word);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_LOOPBACK_LINK_H_
