#include "launch/loopback_link.h"

#include <ws2tcpip.h>

#include "core/text.h"

namespace engine {

namespace {

bool Readable(SOCKET socket, unsigned timeout_ms) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(socket, &set);
  timeval timeout = {static_cast<long>(timeout_ms / 1000),
                     static_cast<long>(timeout_ms % 1000) * 1000};
  return select(0, &set, nullptr, nullptr, &timeout) == 1;
}

void StartWinsockOnce() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

}  // namespace

LoopbackLink::~LoopbackLink() { closesocket(socket_); }

bool LoopbackLink::SendLine(const std::string& line) {
  const std::string text = line + "\n";
  size_t sent = 0;
  while (sent < text.size()) {
    const int n = send(socket_, text.data() + sent, static_cast<int>(text.size() - sent), 0);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool LoopbackLink::ReceiveLine(std::string& line, unsigned timeout_ms) {
  while (pending_.find('\n') == std::string::npos) {
    if (closed_ || !Readable(socket_, timeout_ms)) return false;
    char buffer[4096];
    const int n = recv(socket_, buffer, sizeof(buffer), 0);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
  const size_t end = pending_.find('\n');
  line = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  return true;
}

std::unique_ptr<LoopbackListener> LoopbackListener::Open() {
  StartWinsockOnce();
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return nullptr;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener);
    return nullptr;
  }
  return std::unique_ptr<LoopbackListener>(new LoopbackListener(listener, ntohs(address.sin_port)));
}

LoopbackListener::~LoopbackListener() { closesocket(socket_); }

std::unique_ptr<LoopbackLink> LoopbackListener::Accept(unsigned timeout_ms) {
  if (!Readable(socket_, timeout_ms)) return nullptr;
  SOCKET link = accept(socket_, nullptr, nullptr);
  if (link == INVALID_SOCKET) return nullptr;
  return std::make_unique<LoopbackLink>(link);
}

std::string ToUtf8Line(const std::wstring& word) {
  std::string line = Utf8(word);
  // A newline would split the word into two lines of the link.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace engine
