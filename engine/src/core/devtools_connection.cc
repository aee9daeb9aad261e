/*
 * Runs the two threads that carry commands to the browser and its messages back. Send gives a
 * command its id, files its reply in pending_ and queues the framed text for SendLoop to write.
 * ReceiveLoop cuts what it reads into messages and OnMessage sorts them: frames go straight to
 * their session, events and replies are posted to the callback thread. Whether Close is called or
 * the pipe ends by itself, ended_ is set before EndSessions closes the sessions and fails the
 * replies still pending.
 */
#include "core/devtools_connection.h"

#include <vector>

#include "common/engine_thread.h"
#include "common/log.h"
#include "core/thread_check.h"
#include "transport/nul_framing.h"

namespace engine {

namespace {

constexpr size_t kReadChunk = 256 * 1024;

// With no buffer the call returns the length the value needs, terminator included, so any value
// turns tracing on: "0" gives 2, an unset variable gives 0.
bool TraceWanted() { return GetEnvironmentVariableW(L"VELMORA_ENGINE_TRACE", nullptr, 0) > 0; }

// Every message received but the frames, which would drown the rest.
void TraceReceived(const std::string& text) {
  static const bool trace = TraceWanted();
  if (!trace || text.find("Page.screencastFrame\"") != std::string::npos) return;
  Log("<- " + devtools::RedactedForTrace(text.substr(0, 400)));
}

// Every command sent but the frames' acks, by its id, method and session alone: its parameters
// carry what the player types, pastes and signs in with.
void TraceSent(std::string_view framed) {
  static const bool trace = TraceWanted();
  if (!trace) return;
  // The NUL that ends the framed text is left off before parsing. Text that fails to parse gives a
  // discarded value instead of an exception, and the is_object test turns it away.
  const auto command = devtools::Json::parse(framed.substr(0, framed.size() - 1), nullptr, false);
  if (!command.is_object() || command.value("method", "") == "Page.screencastFrameAck") return;
  devtools::Json shown = {{"id", command.value("id", 0)}, {"method", command.value("method", "")}};
  if (command.contains("sessionId")) shown["sessionId"] = command["sessionId"];
  Log("-> " + shown.dump());
}

}  // namespace

std::shared_ptr<DevToolsConnection> DevToolsConnection::Open(CallbackThread& callback_thread,
                                                             std::shared_ptr<ByteChannel> channel,
                                                             std::function<void()> lost,
                                                             EventIntake::Takes takes) {
  std::shared_ptr<DevToolsConnection> connection(new DevToolsConnection(
      callback_thread, std::move(channel), std::move(lost), std::move(takes)));
  // The root session needs a weak pointer to the connection, which the constructor cannot give
  // yet. It must be in place before the threads start, since FindSession reads root_ without the
  // lock.
  connection->root_ = std::make_shared<DevToolsSession>(callback_thread, connection, std::string());
  if (!connection->StartThreads()) {
    connection->Close(1000);
    return nullptr;
  }
  return connection;
}

DevToolsConnection::DevToolsConnection(CallbackThread& callback_thread,
                                       std::shared_ptr<ByteChannel> channel,
                                       std::function<void()> lost, EventIntake::Takes takes)
    : callback_thread_(callback_thread),
      channel_(std::move(channel)),
      lost_(std::move(lost)),
      intake_(std::move(takes)),
      last_heard_(Clock::now().time_since_epoch().count()) {}

// Only the last owner gets here, which may be one of the connection's own
// threads on its way out, so nothing is waited for.
DevToolsConnection::~DevToolsConnection() { channel_->Close(); }

bool DevToolsConnection::StartThreads() {
  // Each thread owns the connection while it runs: a thread that outlives a
  // bounded Close never touches freed memory.
  receive_thread_ = StartEngineThread("the DevTools receive thread",
                                      [self = shared_from_this()] { self->ReceiveLoop(); });
  send_thread_ = StartEngineThread("the DevTools send thread",
                                   [self = shared_from_this()] { self->SendLoop(); });
  return receive_thread_ && send_thread_;
}

std::shared_ptr<DevToolsSession> DevToolsConnection::AddSession(const std::string& session_id) {
  VELMORA_CHECK_ON(callback_thread_);
  auto session = std::make_shared<DevToolsSession>(callback_thread_, weak_from_this(), session_id);
  std::lock_guard lock(lock_);
  // EndSessions may have swept the map already, so a session that comes late is closed here; one
  // added before the sweep is closed by it.
  if (ended_) session->MarkClosed();
  sessions_[session_id] = session;
  return session;
}

std::shared_ptr<DevToolsSession> DevToolsConnection::FindSession(const std::string& session_id) {
  if (session_id.empty()) return root_;
  std::lock_guard lock(lock_);
  const auto found = sessions_.find(session_id);
  return found == sessions_.end() ? nullptr : found->second;
}

void DevToolsConnection::ForgetSession(const std::string& session_id) {
  VELMORA_CHECK_ON(callback_thread_);
  {
    std::lock_guard lock(lock_);
    sessions_.erase(session_id);
  }
  FailPending([&session_id](const Pending& pending) { return pending.session_id == session_id; },
              "its session has ended");
}

void DevToolsConnection::Send(DevToolsSession& session, const std::string& method,
                              const devtools::Json& params, DevToolsSession::Reply reply) {
  {
    std::lock_guard lock(lock_);
    // Tested under the same lock that files the reply. As ended_ is set before EndSessions takes
    // that lock, a command that still gets in has its reply in pending_ when the sweep comes, and
    // a later one is refused.
    if (!ended_) {
      const int id = next_id_++;
      if (reply) pending_[id] = Pending{session.id(), method, std::move(reply)};
      outgoing_.push_back(FrameMessage(devtools::BuildCommand(id, method, params, session.id())));
      outgoing_ready_.notify_one();
      return;
    }
  }
  session.Refuse(method, std::move(reply));
}

// Takes the matching entries out under the lock, so that Deliver cannot answer them as well, then
// posts an error to each. `which` runs with lock_ held and must not call anything that takes it;
// the caller must not hold it either.
void DevToolsConnection::FailPending(const std::function<bool(const Pending&)>& which,
                                     const std::string& why) {
  std::vector<Pending> failed;
  {
    std::lock_guard lock(lock_);
    for (auto entry = pending_.begin(); entry != pending_.end();) {
      if (which(entry->second)) {
        failed.push_back(std::move(entry->second));
        entry = pending_.erase(entry);
      } else {
        ++entry;
      }
    }
  }
  for (Pending& pending : failed) {
    devtools::Message failure;
    failure.error = pending.method + " got no answer: " + why;
    callback_thread_.Post([reply = std::move(pending.reply), failure] { reply(failure); });
  }
}

bool DevToolsConnection::Close(unsigned timeout_ms) {
  VELMORA_CHECK_ON(callback_thread_.OrOnceEnded());
  ended_ = true;
  Cut();
  const HANDLE threads[] = {receive_thread_.get(), send_thread_.get()};
  bool stopped = true;
  for (HANDLE thread : threads) {
    // The limit holds for each thread in turn: with 1000, two stuck threads take about 2000 ms. A
    // thread that was not started has a null handle and is passed over.
    if (thread && WaitForSingleObject(thread, timeout_ms) != WAIT_OBJECT_0) stopped = false;
  }
  EndSessions("the connection was closed");
  return stopped;
}

void DevToolsConnection::Cut() {
  channel_->Close();
  {
    std::lock_guard lock(lock_);
    stop_sending_ = true;
  }
  outgoing_ready_.notify_all();
}

void DevToolsConnection::EndSessions(const std::string& why) {
  std::map<std::string, std::shared_ptr<DevToolsSession>> sessions;
  {
    std::lock_guard lock(lock_);
    stop_sending_ = true;
    // Swapped out so that the sessions are closed, and perhaps destroyed, without the lock.
    // OnEnded and Close may both come here; the second finds what the first took already gone.
    sessions.swap(sessions_);
  }
  outgoing_ready_.notify_all();
  root_->MarkClosed();
  for (auto& [id, session] : sessions) session->MarkClosed();
  FailPending([](const Pending&) { return true; }, why);
}

void DevToolsConnection::SendLoop() {
  std::unique_lock lock(lock_);
  while (true) {
    // The predicate catches a command or a stop that came before the wait began. A stop wins over
    // queued commands: they stay unwritten, and EndSessions fails their replies.
    outgoing_ready_.wait(lock, [this] { return stop_sending_ || !outgoing_.empty(); });
    if (stop_sending_) return;
    const std::string text = std::move(outgoing_.front());
    outgoing_.pop_front();
    // The write may block while the browser is not reading, so the lock is let go and Send can go
    // on queueing.
    lock.unlock();
    TraceSent(text);
    const bool written = channel_->Write(text.data(), text.size());
    lock.lock();
    if (!written) {
      // A pipe that takes nothing more is as good as gone.
      channel_->Close();
      return;
    }
  }
}

void DevToolsConnection::ReceiveLoop() {
  NulFramer framer([this](std::string text) { OnMessage(std::move(text)); },
                   [](size_t size) {
                     Log("dropped a DevTools message past " + std::to_string(size) +
                         " bytes, larger than the engine takes");
                   });
  std::vector<char> buffer(kReadChunk);
  while (const size_t read = channel_->Read(buffer.data(), buffer.size())) {
    // Counts any bytes read, even part of a message or one that the intake then refuses.
    last_heard_ = Clock::now().time_since_epoch().count();
    framer.Feed(std::string_view(buffer.data(), read));
  }
  OnEnded();
}

void DevToolsConnection::OnMessage(std::string text) {
  // Judged on the raw text, so a refused message costs no JSON parsing.
  if (!intake_.Admit(text, Clock::now())) return;
  TraceReceived(text);
  std::optional<devtools::Message> message = devtools::ParseMessage(text);
  if (!message) {
    Log("ignored a malformed DevTools message: " + text.substr(0, 200));
    return;
  }
  if (!DivertFrame(*message)) Deliver(std::move(*message));
}

bool DevToolsConnection::DivertFrame(const devtools::Message& message) {
  if (message.method != "Page.screencastFrame") return false;
  auto frame = devtools::ParseScreencastFrame(message.params);
  const std::shared_ptr<DevToolsSession> session = FindSession(message.session_id);
  // True says only that the message was a frame: one that cannot be read or has no session ends
  // here and is not posted as an event.
  if (!frame || !session) return true;
  // Queued before the sink runs on this same thread, so a slow sink does not hold back the ack for
  // its own frame.
  session->Send("Page.screencastFrameAck", {{"sessionId", frame->ack_id}});
  session->DeliverFrame(std::move(frame->jpeg_base64));
  return true;
}

void DevToolsConnection::Deliver(devtools::Message message) {
  if (!message.id) {
    // Held weakly, so that events waiting in the queue do not keep the connection alive. A reply,
    // posted below, does not depend on the connection and still runs once that is gone.
    callback_thread_.Post([weak = weak_from_this(), message = std::move(message)] {
      if (auto self = weak.lock()) self->DeliverOnCallbackThread(message);
    });
    return;
  }
  Pending pending;
  {
    std::lock_guard lock(lock_);
    const auto found = pending_.find(*message.id);
    // Either the command was sent without a reply or FailPending has already answered it. Taking
    // the entry out under the lock keeps a reply from running twice.
    if (found == pending_.end()) return;
    pending = std::move(found->second);
    pending_.erase(found);
  }
  if (!message.error.empty()) Log("DevTools error for " + pending.method + ": " + message.error);
  callback_thread_.Post(
      [reply = std::move(pending.reply), message = std::move(message)] { reply(message); });
}

void DevToolsConnection::DeliverOnCallbackThread(const devtools::Message& message) {
  VELMORA_CHECK_ON(callback_thread_);
  if (std::shared_ptr<DevToolsSession> session = FindSession(message.session_id))
    session->DeliverEvent(message);
}

void DevToolsConnection::OnEnded() {
  Log("the DevTools connection closed");
  ended_ = true;
  EndSessions("the connection to the browser has ended");
  // Posted after EndSessions, so the failed replies are queued ahead of it.
  callback_thread_.Post(lost_);
}

}  // namespace engine
