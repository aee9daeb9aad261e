/*
 * Carries DevTools commands and answers over one WebSocket. Commands go out on the caller's
 * thread; a receive thread reads what comes back and sorts it three ways. Screencast frames go
 * straight to their session's sink on that thread, while answers and other events are posted to
 * the UI thread. One lock guards both the waiting replies and the sinks.
 */
#include "core/devtools_client.h"

#include "core/log.h"

namespace engine {

DevToolsClient::DevToolsClient(UiThread& ui_thread, std::unique_ptr<WebSocket> socket,
                               EventSink events, std::function<void()> lost)
    : ui_thread_(ui_thread),
      socket_(std::move(socket)),
      events_(std::move(events)),
      lost_(std::move(lost)) {}

DevToolsClient::~DevToolsClient() { static_cast<void>(Close()); }

bool DevToolsClient::StartReceiving() {
  receive_thread_.reset(CreateThread(nullptr, 0, &DevToolsClient::ReceiveMain, this, 0, nullptr));
  return receive_thread_ != nullptr;
}

void DevToolsClient::Send(const std::string& method, const devtools::Json& params,
                          const std::string& session_id, Reply reply) {
  const int id = next_id_++;
  // Stored before the send, since the answer can reach the receive thread before SendText returns.
  // Without a callback nothing is stored, and Deliver drops the answer.
  if (reply) {
    std::lock_guard lock(lock_);
    replies_[id] = std::move(reply);
  }
  if (!socket_->SendText(devtools::BuildCommand(id, method, params, session_id))) {
    Log("could not send " + method);
  }
}

void DevToolsClient::SetFrameSink(const std::string& session_id, FrameSink sink) {
  std::lock_guard lock(lock_);
  frame_sinks_[session_id] = std::move(sink);
}

// Does not wait for a sink the receive thread has already copied: that call may still run after
// this returns.
void DevToolsClient::RemoveFrameSink(const std::string& session_id) {
  std::lock_guard lock(lock_);
  frame_sinks_.erase(session_id);
}

bool DevToolsClient::Close() {
  if (!receive_thread_) return true;
  socket_->Close();
  // On a timeout the handle is kept, so a later Close waits again.
  if (WaitForSingleObject(receive_thread_.get(), 3000) != WAIT_OBJECT_0) return false;
  receive_thread_.reset();
  return true;
}

DWORD WINAPI DevToolsClient::ReceiveMain(void* self) {
  static_cast<DevToolsClient*>(self)->ReceiveLoop();
  return 0;
}

void DevToolsClient::ReceiveLoop() {
  // VELMORA_ENGINE_TRACE logs the start of every message but frames.
  const bool trace = GetEnvironmentVariableW(L"VELMORA_ENGINE_TRACE", nullptr, 0) > 0;
  std::string text;
  while (socket_->Receive(text)) {
    if (trace && text.find("Page.screencastFrame\"") == std::string::npos)
      Log("<- " + text.substr(0, 400));
    std::optional<devtools::Message> message = devtools::ParseMessage(text);
    if (!message) {
      Log("ignored a malformed DevTools message: " + text.substr(0, 200));
      continue;
    }
    if (!DivertFrame(*message)) Deliver(std::move(*message));
  }
  Log("the DevTools connection closed");
  // Also posted after a Close, which ends the loop the same way.
  ui_thread_.Post(lost_);
}

bool DevToolsClient::DivertFrame(const devtools::Message& message) {
  if (message.method != "Page.screencastFrame") return false;
  const auto frame = devtools::ParseScreencastFrame(message.params);
  if (!frame) return true;
  // Acknowledged even with no sink, because the browser holds back further frames until earlier
  // ones are acknowledged.
  Send("Page.screencastFrameAck", {{"sessionId", frame->ack_id}}, message.session_id);
  FrameSink sink;
  {
    std::lock_guard lock(lock_);
    const auto found = frame_sinks_.find(message.session_id);
    if (found != frame_sinks_.end()) sink = found->second;
  }
  // Called outside the lock, so a sink may itself call Send or change the sinks.
  if (sink) sink(frame->jpeg_base64);
  return true;
}

void DevToolsClient::Deliver(devtools::Message message) {
  if (!message.id) {
    // The task keeps a bare pointer to the client, which must outlive it.
    ui_thread_.Post([this, message = std::move(message)] { events_(message); });
    return;
  }
  Reply reply;
  {
    std::lock_guard lock(lock_);
    const auto found = replies_.find(*message.id);
    if (found == replies_.end()) return;
    reply = std::move(found->second);
    // Each id is answered once; a repeated answer finds nothing and is dropped.
    replies_.erase(found);
  }
  if (!message.error.empty())
    Log("DevTools error for #" + std::to_string(*message.id) + ": " + message.error);
  ui_thread_.Post([reply = std::move(reply), message = std::move(message)] { reply(message); });
}

}  // namespace engine
