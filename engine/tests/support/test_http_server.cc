/*
 * Answers HTTP requests on loopback from a fixed map of routes and notes each path asked for. One
 * thread accepts connections and starts another for each, which parses requests and replies until
 * its socket ends. The routes do not change after construction and are read without a lock; the
 * noted paths, the sockets and the connection threads share one mutex. Destruction stops the
 * accepting thread first, then the connections.
 */
#include "support/test_http_server.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>

namespace {

// The address leaves the port at 0, so the system picks a free one at bind and getsockname reads
// it back. Servers running side by side thus do not compete for a fixed port.
SOCKET ListenOnLoopback(unsigned short* port) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  listen(listener, 16);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return listener;
}

std::string StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

// The value of header `name` in a request's head, or empty.
std::string HeaderValue(const std::string& head, const std::string& name) {
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // `name` must be in lower case, as only the copy searched is lowered; the value is cut from the
  // original and keeps its case. The leading line break stops "x-authorization" from matching. For
  // "authorization", 13 letters, the value is sought from `at` + 16: past the break, the name and
  // the colon.
  const size_t at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  const size_t start = head.find_first_not_of(' ', at + 3 + name.size());
  return head.substr(start, head.find("\r\n", start) - start);
}

TestResponse Answered(TestResponse response, const std::string& head) {
  if (!response.sign_in || HeaderValue(head, "authorization") == response.sign_in->authorization)
    return response;
  // Built afresh, so that nothing of the route's own body, location or headers shows in the
  // refusal.
  return {401, response.sign_in->refused_body, "", "text/html; charset=utf-8",
          "WWW-Authenticate: " + response.sign_in->challenge + "\r\n"};
}

}  // namespace

TestHttpServer::TestHttpServer(std::map<std::string, TestResponse> routes)
    : routes_(std::move(routes)) {
  // Listening starts before the thread does, so the port is known when the constructor returns,
  // and a client that connects before the first accept waits in the queue.
  listener_ = ListenOnLoopback(&port_);
  thread_ = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
  // The order matters. Closing the listener ends a blocked accept, and after the join no
  // connection can be added. The shutdowns then wake threads blocked in recv. These are joined
  // without the lock, because Answer may need it to note a path before it can end.
  stopping_ = true;
  closesocket(listener_);
  thread_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(lock_);
    for (SOCKET client : clients_) shutdown(client, SD_BOTH);
    connections.swap(connections_);
  }
  for (auto& connection : connections) connection.join();
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestHttpServer::RequestedPaths() {
  std::lock_guard lock(lock_);
  return requested_;
}

bool TestHttpServer::WasRequested(const std::string& path) {
  const auto paths = RequestedPaths();
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

void TestHttpServer::Serve() {
  while (!stopping_) {
    SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) break;
    // Browsers keep connections open; each gets a thread of its own.
    std::lock_guard lock(lock_);
    clients_.push_back(client);
    connections_.emplace_back([this, client] { Answer(client); });
  }
}

void TestHttpServer::Answer(SOCKET client) {
  std::string request;
  char buffer[4096];
  while (true) {
    // A head may arrive in pieces, or several in one read. What follows a complete head stays in
    // `request` for the next round, and recv is called only when no complete head is left.
    const size_t end = request.find("\r\n\r\n");
    if (end != std::string::npos) {
      // In "GET /a HTTP/1.1" the first space is at 3, so the path starts at 4 and runs to the
      // space at 6: "/a". A query stays part of the path, and a route must include it.
      const size_t path_start = request.find(' ') + 1;
      std::string path = request.substr(path_start, request.find(' ', path_start) - path_start);
      // Keeps the line break of the last header, by which HeaderValue finds the end of its value.
      const std::string head = request.substr(0, end + 2);
      request.erase(0, end + 4);
      {
        std::lock_guard lock(lock_);
        // Noted before the reply is sent, so a test that sees the answer also finds the path.
        requested_.push_back(path);
      }
      const auto route = routes_.find(path);
      const TestResponse response =
          route == routes_.end() ? TestResponse{404, "missing"} : Answered(route->second, head);
      std::string reply =
          "HTTP/1.1 " + std::to_string(response.status) + " " + StatusText(response.status) +
          "\r\nContent-Type: " + response.content_type + "\r\nCache-Control: no-store\r\n" +
          "Content-Length: " + std::to_string(response.body.size()) + "\r\n" + response.headers;
      if (!response.location.empty()) reply += "Location: " + response.location + "\r\n";
      reply += "\r\n" + response.body;
      send(client, reply.data(), static_cast<int>(reply.size()), 0);
      continue;
    }
    const int n = recv(client, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  closesocket(client);
}

unsigned short ClosedPort() {
  unsigned short port = 0;
  SOCKET listener = ListenOnLoopback(&port);
  closesocket(listener);
  return port;
}
