// The DevTools connection: commands out, replies and events in.
//
// Threads: Send may be called on any thread. A receive thread reads the
// socket; it answers screencast frames itself (so that the browser keeps
// sending them while the UI thread is busy) and hands them to the frame sink
// of their session; every other message, and the loss of the connection,
// goes to the UI thread, where replies and events are delivered.
#ifndef VELMORA_ENGINE_CORE_DEVTOOLS_CLIENT_H_
#define VELMORA_ENGINE_CORE_DEVTOOLS_CLIENT_H_

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/ui_thread.h"
#include "devtools/protocol.h"
#include "launch/win_handle.h"
#include "transport/websocket.h"

namespace engine {

class DevToolsClient {
 public:
  using Reply = std::function<void(const devtools::Message&)>;
  using EventSink = std::function<void(const devtools::Message&)>;
  using FrameSink = std::function<void(std::string jpeg_base64)>;

  DevToolsClient(UiThread& ui_thread, std::unique_ptr<WebSocket> socket, EventSink events,
                 std::function<void()> lost);
  ~DevToolsClient();

  [[nodiscard]] bool StartReceiving();
  // `reply`, if any, runs on the UI thread with the browser's answer.
  void Send(const std::string& method, const devtools::Json& params, const std::string& session_id,
            Reply reply = {});
  // Any thread.
  void SetFrameSink(const std::string& session_id, FrameSink sink);
  void RemoveFrameSink(const std::string& session_id);
  // Closes the socket and waits, bounded, for the receive thread; false when
  // the thread is still running, and the client must then be left alive.
  bool Close();

 private:
  static DWORD WINAPI ReceiveMain(void* self);
  void ReceiveLoop();
  void Deliver(devtools::Message message);
  bool DivertFrame(const devtools::Message& message);

  UiThread& ui_thread_;
  std::unique_ptr<WebSocket> socket_;
  EventSink events_;
  std::function<void()> lost_;
  UniqueHandle receive_thread_;
  std::atomic<int> next_id_{1};
  std::mutex lock_;
  std::map<int, Reply> replies_;
  std::map<std::string, FrameSink> frame_sinks_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_DEVTOOLS_CLIENT_H_
