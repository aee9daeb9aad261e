// A small HTTP server on 127.0.0.1 for the engine tests: fixed routes, one
// connection at a time per thread, and a record of the paths asked for.
#ifndef VELMORA_ENGINE_TESTS_SUPPORT_TEST_HTTP_SERVER_H_
#define VELMORA_ENGINE_TESTS_SUPPORT_TEST_HTTP_SERVER_H_

#include <winsock2.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A route that asks for HTTP authentication: only a request with exactly
// `authorization` gets the route's own answer; any other gets a 401 with
// `challenge` as its WWW-Authenticate and `refused_body` as its page.
struct TestSignIn {
  std::string authorization;
  std::string challenge;
  std::string refused_body;
};

struct TestResponse {
  int status = 200;
  std::string body{};
  std::string location{};  // for redirects
  std::string content_type = "text/html; charset=utf-8";
  std::string headers{};  // more header lines, each ending in "\r\n"
  std::optional<TestSignIn> sign_in{};
};

class TestHttpServer {
 public:
  explicit TestHttpServer(std::map<std::string, TestResponse> routes);
  ~TestHttpServer();

  [[nodiscard]] unsigned short port() const { return port_; }
  [[nodiscard]] std::string Url(const std::string& path) const;
  [[nodiscard]] std::vector<std::string> RequestedPaths();
  [[nodiscard]] bool WasRequested(const std::string& path);

 private:
  void Serve();
  void Answer(SOCKET client);

  std::map<std::string, TestResponse> routes_;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex lock_;
  std::vector<std::string> requested_;
  std::vector<SOCKET> clients_;
  std::vector<std::thread> connections_;
  std::thread thread_;
};

// A port on which nothing listens.
unsigned short ClosedPort();

#endif  // VELMORA_ENGINE_TESTS_SUPPORT_TEST_HTTP_SERVER_H_
