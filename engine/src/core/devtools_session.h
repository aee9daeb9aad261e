// One attached DevTools target as the engine talks to it (or the browser
// itself, for the root session): commands out, its events in.
//
// Threads: Send and IsClosed on any thread; SetEventSink, Close and the event
// sink on the engine's callback thread; the frame sink on the connection's receive
// thread. A reply always comes, on the callback thread: the browser's answer, or
// an error once the session or its connection has ended.
#ifndef VELMORA_ENGINE_CORE_DEVTOOLS_SESSION_H_
#define VELMORA_ENGINE_CORE_DEVTOOLS_SESSION_H_

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/callback_thread.h"
#include "devtools/protocol.h"

namespace engine {

class DevToolsConnection;

class DevToolsSession {
 public:
  using Reply = std::function<void(const devtools::Message&)>;
  using EventSink = std::function<void(const devtools::Message&)>;
  using FrameSink = std::function<void(std::string jpeg_base64)>;

  DevToolsSession(CallbackThread& callback_thread, std::weak_ptr<DevToolsConnection> connection,
                  std::string id)
      : callback_thread_(callback_thread), connection_(std::move(connection)), id_(std::move(id)) {}

  [[nodiscard]] const std::string& id() const { return id_; }
  [[nodiscard]] bool IsClosed() const { return closed_; }

  void Send(const std::string& method, const devtools::Json& params, Reply reply = {});
  // Ends the session on our side: later sends are refused, pending replies fail.
  void Close();

  void SetEventSink(EventSink sink) { events_ = std::move(sink); }
  void SetFrameSink(FrameSink sink);

 private:
  friend class DevToolsConnection;
  // Called by the connection.
  void DeliverEvent(const devtools::Message& message);
  // False when nobody takes frames of this session.
  bool DeliverFrame(std::string jpeg_base64);
  void MarkClosed() { closed_ = true; }
  void Refuse(const std::string& method, Reply reply);

  CallbackThread& callback_thread_;
  const std::weak_ptr<DevToolsConnection> connection_;
  const std::string id_;
  std::atomic<bool> closed_{false};
  EventSink events_;  // Callback thread
  std::mutex frame_lock_;
  FrameSink frames_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_DEVTOOLS_SESSION_H_
