// A WebSocket client over WinHTTP, for the browser's DevTools endpoint on
// the loopback interface. SendText may be called from any thread; Receive
// from one thread, which Close (from any other) unblocks.
#ifndef VELMORA_ENGINE_TRANSPORT_WEBSOCKET_H_
#define VELMORA_ENGINE_TRANSPORT_WEBSOCKET_H_

#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class WebSocket {
 public:
  // Null with `error` set when the endpoint cannot be reached or refuses.
  static std::unique_ptr<WebSocket> Connect(unsigned short port, const std::wstring& path,
                                            std::string& error);
  ~WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  [[nodiscard]] bool SendText(const std::string& text);
  // One whole text message; false once the connection is closed or broken.
  [[nodiscard]] bool Receive(std::string& message);
  void Close();

 private:
  WebSocket(HINTERNET session, HINTERNET connection, HINTERNET socket)
      : session_(session), connection_(connection), socket_(socket) {}

  HINTERNET session_;
  HINTERNET connection_;
  HINTERNET socket_;
  std::mutex send_lock_;
  std::atomic<bool> closed_{false};
};

}  // namespace engine

#endif  // VELMORA_ENGINE_TRANSPORT_WEBSOCKET_H_
