// A line-based TCP link on 127.0.0.1, for the host launcher. One thread uses
// a link at a time.
#ifndef VELMORA_ENGINE_LAUNCH_LOOPBACK_LINK_H_
#define VELMORA_ENGINE_LAUNCH_LOOPBACK_LINK_H_

#include <winsock2.h>

#include <memory>
#include <string>

namespace engine {

class LoopbackLink {
 public:
  explicit LoopbackLink(SOCKET socket) : socket_(socket) {}
  ~LoopbackLink();
  LoopbackLink(const LoopbackLink&) = delete;
  LoopbackLink& operator=(const LoopbackLink&) = delete;

  [[nodiscard]] bool SendLine(const std::string& line);
  // One line without its newline; false on timeout or a closed link.
  [[nodiscard]] bool ReceiveLine(std::string& line, unsigned timeout_ms);
  [[nodiscard]] bool IsClosed() const { return closed_; }

 private:
  SOCKET socket_;
  std::string pending_;
  bool closed_ = false;
};

class LoopbackListener {
 public:
  static std::unique_ptr<LoopbackListener> Open();
  ~LoopbackListener();

  [[nodiscard]] unsigned short port() const { return port_; }
  // Null when nobody connects in time.
  std::unique_ptr<LoopbackLink> Accept(unsigned timeout_ms);

 private:
  LoopbackListener(SOCKET socket, unsigned short port) : socket_(socket), port_(port) {}

  SOCKET socket_;
  unsigned short port_;
};

std::string ToUtf8Line(const std::wstring& word);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_LOOPBACK_LINK_H_
