/*
 * Passes commands to the connection, and events and frames to the session's sinks. closed_ stops
 * new commands and events still queued; the frame sink has its own lock because it is replaced and
 * called on different threads.
 */
#include "core/devtools_session.h"

#include "core/devtools_connection.h"
#include "core/thread_check.h"

namespace engine {

void DevToolsSession::Send(const std::string& method, const devtools::Json& params, Reply reply) {
  std::shared_ptr<DevToolsConnection> connection = connection_.lock();
  if (closed_ || !connection) {
    Refuse(method, std::move(reply));
    return;
  }
  connection->Send(*this, method, params, std::move(reply));
}

void DevToolsSession::Refuse(const std::string& method, Reply reply) {
  if (!reply) return;
  devtools::Message refusal;
  refusal.error = method + " was not sent: the session has ended";
  callback_thread_.Post([reply = std::move(reply), refusal] { reply(refusal); });
}

void DevToolsSession::Close() {
  VELMORA_CHECK_ON(callback_thread_);
  // Raised before ForgetSession fails the pending replies, so that new sends are already refused.
  // A second call does nothing.
  if (closed_.exchange(true)) return;
  SetFrameSink({});
  events_ = {};
  if (std::shared_ptr<DevToolsConnection> connection = connection_.lock())
    connection->ForgetSession(id_);
}

void DevToolsSession::SetFrameSink(FrameSink sink) {
  std::lock_guard lock(frame_lock_);
  frames_ = std::move(sink);
}

void DevToolsSession::DeliverEvent(const devtools::Message& message) {
  VELMORA_CHECK_ON(callback_thread_);
  if (events_ && !closed_) events_(message);
}

bool DevToolsSession::DeliverFrame(std::string jpeg_base64) {
  FrameSink sink;
  {
    std::lock_guard lock(frame_lock_);
    // Copied so that the sink runs without the lock and may itself call SetFrameSink; a call under
    // way can outlast the sink's removal.
    sink = frames_;
  }
  if (!sink) return false;
  sink(std::move(jpeg_base64));
  return true;
}

}  // namespace engine
