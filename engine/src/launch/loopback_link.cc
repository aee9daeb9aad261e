/*
 * Listens on a loopback port, picks out of whatever connects the one peer that sends the expected
 * greeting, and then trades newline-ended lines with it. Open binds the port; AcceptGreeted runs
 * one select loop over the listener and the peers still greeting, and hands the winner's socket to
 * a LoopbackLink. The link keeps bytes read past a line in pending_, so Release passes these on
 * with the socket, after which the link owns nothing.
 */
#include "launch/loopback_link.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "common/log.h"
#include "common/text.h"
#include "launch/link_secret.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// A peer gets this long to greet; the launcher greets at once.
constexpr auto kGreetingTime = std::chrono::milliseconds(2000);
// Peers waiting to greet at once; more push the oldest out.
constexpr size_t kMaxWaitingPeers = 8;

bool Readable(SOCKET socket, unsigned timeout_ms) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(socket, &set);
  timeval timeout = {static_cast<long>(timeout_ms / 1000),
                     static_cast<long>(timeout_ms % 1000) * 1000};
  // A timeout (0) and an error (-1) both count as not readable; a closed peer counts as readable,
  // and recv then tells.
  return select(0, &set, nullptr, nullptr, &timeout) == 1;
}

void StartWinsockOnce() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

// The relay carries small messages (input, acks) between large frames: without
// this each would wait for the peer's delayed acknowledgement.
void SendAtOnce(SOCKET socket) {
  const BOOL on = TRUE;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof(on));
}

// Does not close its socket: whoever takes a peer off the list must drop it or pass the socket on.
struct WaitingPeer {
  SOCKET socket;
  Clock::time_point since;
  std::string received;
};

long MillisecondsUntil(Clock::time_point when) {
  // Held at 0, since a moment already past would give select a negative timeout.
  return static_cast<long>(std::max<Clock::rep>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count()));
}

// Reads what the peer has sent; true while it may still turn out to be ours.
bool ReadGreeting(WaitingPeer& peer, size_t greeting_size) {
  char buffer[256];
  // Never reads beyond the greeting, so later bytes stay in the socket for the link. With an
  // 82-byte greeting and 30 bytes in, at most 52 are read.
  const size_t wanted = std::min(sizeof(buffer), greeting_size - peer.received.size());
  const int n = recv(peer.socket, buffer, static_cast<int>(wanted), 0);
  if (n <= 0) return false;
  peer.received.append(buffer, static_cast<size_t>(n));
  return true;
}

}  // namespace

LoopbackLink::~LoopbackLink() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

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

velmora::Result<std::string> LoopbackLink::ReceiveLine(unsigned timeout_ms) {
  // Earlier reads may already hold a whole line, and then the socket is not touched. The timeout
  // starts anew for each wait.
  while (pending_.find('\n') == std::string::npos) {
    if (!Readable(socket_, timeout_ms))
      return velmora::Failure{L"The host launcher said nothing in time."};
    char buffer[4096];
    const int n = recv(socket_, buffer, sizeof(buffer), 0);
    if (n <= 0) return velmora::Failure{L"The link to the host launcher closed."};
    pending_.append(buffer, static_cast<size_t>(n));
  }
  const size_t end = pending_.find('\n');
  std::string line = pending_.substr(0, end);
  // From "ok\nab" the caller gets "ok", and "ab" stays for the next line or for Release.
  pending_.erase(0, end + 1);
  return line;
}

SOCKET LoopbackLink::Release(std::string& unread) {
  unread = std::exchange(pending_, {});
  // Leaves INVALID_SOCKET behind, so the destructor does not close the socket the caller now owns.
  return std::exchange(socket_, INVALID_SOCKET);
}

std::unique_ptr<LoopbackListener> LoopbackListener::Open() {
  StartWinsockOnce();
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return nullptr;
  // The port stays 0, so the system picks a free one; getsockname below reads it back.
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener, SOMAXCONN) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener);
    return nullptr;
  }
  return std::unique_ptr<LoopbackListener>(new LoopbackListener(listener, ntohs(address.sin_port)));
}

LoopbackListener::~LoopbackListener() { closesocket(socket_); }

std::unique_ptr<LoopbackLink> LoopbackListener::AcceptGreeted(const std::string& greeting,
                                                              unsigned timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::vector<WaitingPeer> peers;
  auto drop = [](WaitingPeer& peer) {
    Log("dropped a peer on the launcher's port that did not prove it was the launcher");
    closesocket(peer.socket);
  };
  std::unique_ptr<LoopbackLink> launcher;
  while (!launcher && Clock::now() < deadline) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket_, &set);
    Clock::time_point wake = deadline;
    for (const WaitingPeer& peer : peers) {
      FD_SET(peer.socket, &set);
      wake = std::min(wake, peer.since + kGreetingTime);
    }
    const long wait_ms = MillisecondsUntil(wake);
    timeval timeout = {wait_ms / 1000, (wait_ms % 1000) * 1000};
    if (select(0, &set, nullptr, nullptr, &timeout) < 0) break;
    if (FD_ISSET(socket_, &set)) {
      SOCKET peer = accept(socket_, nullptr, nullptr);
      if (peer != INVALID_SOCKET) {
        // New peers go to the back, so the front one is the oldest.
        if (peers.size() == kMaxWaitingPeers) {
          drop(peers.front());
          peers.erase(peers.begin());
        }
        peers.push_back({peer, Clock::now(), {}});
      }
    }
    // A peer accepted just now is not in `set`, so it is first read in the next round.
    for (auto peer = peers.begin(); peer != peers.end();) {
      bool keep = Clock::now() < peer->since + kGreetingTime;
      if (keep && FD_ISSET(peer->socket, &set)) keep = ReadGreeting(*peer, greeting.size());
      if (keep && peer->received.size() == greeting.size()) {
        // A full-length greeting settles the peer either way: a match leaves by `continue`, a
        // mismatch falls through to the drop.
        keep = false;
        if (SameSecret(peer->received, greeting)) {
          SendAtOnce(peer->socket);
          launcher = std::make_unique<LoopbackLink>(peer->socket, std::string());
          peer = peers.erase(peer);
          continue;
        }
      }
      if (keep) {
        ++peer;
      } else {
        drop(*peer);
        peer = peers.erase(peer);
      }
    }
  }
  // Also runs on success: the peers left over still hold open sockets.
  for (WaitingPeer& peer : peers) drop(peer);
  return launcher;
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
