// The DevTools connection to the browser over its private pipe: the root
// session and one child session per attached target, routed by session id.
//
// Threads: a receive thread reads the pipe, answers screencast frames itself
// (so that the browser keeps sending them while the callback thread is busy) and
// hands them to their session's frame sink; every other message, and the
// end of the connection, goes to the engine's callback thread, where replies and
// events are delivered. A send thread writes, so that a browser that stops
// reading never blocks whoever sends. Send and Cut may be called on any
// thread; AddSession, ForgetSession and Close on the callback thread or, for
// Close, on the main thread once the callback thread has ended.
#ifndef VELMORA_ENGINE_CORE_DEVTOOLS_CONNECTION_H_
#define VELMORA_ENGINE_CORE_DEVTOOLS_CONNECTION_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/scoped_handle.h"
#include "core/devtools_session.h"
#include "core/event_intake.h"
#include "core/callback_thread.h"
#include "transport/byte_channel.h"

namespace engine {

class DevToolsConnection : public std::enable_shared_from_this<DevToolsConnection> {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the threads; null when they cannot be made. `lost` runs on the
  // Callback thread once the browser's end of the pipe has gone. Events that
  // `takes` refuses are dropped unread (core/event_intake.h).
  static std::shared_ptr<DevToolsConnection> Open(CallbackThread& callback_thread,
                                                  std::shared_ptr<ByteChannel> channel,
                                                  std::function<void()> lost,
                                                  EventIntake::Takes takes = {});
  ~DevToolsConnection();
  DevToolsConnection(const DevToolsConnection&) = delete;
  DevToolsConnection& operator=(const DevToolsConnection&) = delete;

  [[nodiscard]] const std::shared_ptr<DevToolsSession>& root() const { return root_; }
  // A session for a target attached on the root session (flattened).
  std::shared_ptr<DevToolsSession> AddSession(const std::string& session_id);
  // Null when the session is not known.
  std::shared_ptr<DevToolsSession> FindSession(const std::string& session_id);

  // Ends the connection: every session closes, every pending reply fails,
  // and the threads are waited for up to `timeout_ms`. False when one is
  // still running; it keeps what it uses alive, so nothing is left dangling.
  bool Close(unsigned timeout_ms);
  // Cuts the pipe and waits for nothing: the threads see the end and leave,
  // every session closes and every pending reply fails, as when the browser
  // goes. For a shutdown whose callback thread is stuck and may still use this
  // object, which is then left alive.
  void Cut();

  // When the browser last said anything; any thread.
  [[nodiscard]] Clock::time_point last_heard() const {
    return Clock::time_point(Clock::duration(last_heard_.load()));
  }

 private:
  friend class DevToolsSession;
  struct Pending {
    std::string session_id;
    std::string method;
    DevToolsSession::Reply reply;
  };

  DevToolsConnection(CallbackThread& callback_thread, std::shared_ptr<ByteChannel> channel,
                     std::function<void()> lost, EventIntake::Takes takes);
  bool StartThreads();

  void Send(DevToolsSession& session, const std::string& method, const devtools::Json& params,
            DevToolsSession::Reply reply);
  void ForgetSession(const std::string& session_id);
  void FailPending(const std::function<bool(const Pending&)>& which, const std::string& why);

  void ReceiveLoop();
  void SendLoop();
  void OnMessage(std::string text);
  bool DivertFrame(const devtools::Message& message);
  void Deliver(devtools::Message message);
  void DeliverOnCallbackThread(const devtools::Message& message);
  void OnEnded();
  void EndSessions(const std::string& why);

  CallbackThread& callback_thread_;
  const std::shared_ptr<ByteChannel> channel_;
  const std::function<void()> lost_;
  EventIntake intake_;  // the receive thread's
  std::shared_ptr<DevToolsSession> root_;
  velmora::UniqueHandle receive_thread_;
  velmora::UniqueHandle send_thread_;
  std::atomic<Clock::rep> last_heard_{0};
  std::atomic<bool> ended_{false};

  std::mutex lock_;  // guards what follows
  int next_id_ = 1;
  std::map<int, Pending> pending_;
  std::map<std::string, std::shared_ptr<DevToolsSession>> sessions_;  // children, by id
  std::deque<std::string> outgoing_;
  bool stop_sending_ = false;
  std::condition_variable outgoing_ready_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_DEVTOOLS_CONNECTION_H_
