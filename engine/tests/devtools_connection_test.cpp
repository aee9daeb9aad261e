// The contract of the connection and its sessions, on a fake pipe that the
// test plays the browser on: what reaches which callback, and on which thread.
#include "core/devtools_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/callback_thread.h"
#include "transport/nul_framing.h"

namespace engine {
namespace {

using devtools::Json;
using namespace std::chrono_literals;

// The longest any wait may last before the test fails; a wait that is met returns at once.
constexpr auto kWait = 10s;

// The browser's end of the pipe: what the test feeds comes out of Read one
// chunk a call, so that a message may arrive in pieces; what the engine
// writes is kept as the commands it sent.
class FakeBrowserPipe : public ByteChannel {
 public:
  // Blocks until there is a chunk or the pipe has ended. Chunks fed before the end are still
  // handed out after it; 0, the end of the stream, comes once none is left.
  size_t Read(char* buffer, size_t size) override {
    std::unique_lock lock(lock_);
    changed_.wait(lock, [this] { return ended_ || !incoming_.empty(); });
    if (incoming_.empty()) return 0;
    std::string& chunk = incoming_.front();
    const size_t taken = std::min(size, chunk.size());
    chunk.copy(buffer, taken);
    // What did not fit stays at the front for the next call: a chunk of 10 bytes read into a
    // buffer of 4 comes out as 4, 4 and 2.
    chunk.erase(0, taken);
    if (chunk.empty()) incoming_.pop_front();
    return taken;
  }
  bool Write(const char* data, size_t size) override {
    std::lock_guard lock(lock_);
    if (ended_) return false;
    // The framer's callback adds to commands_ without locking, so it relies on the lock held here.
    framer_.Feed(std::string_view(data, size));
    // Read and NextCommand wait on the same condition variable for different things, so all
    // waiters are woken; waking one could pick the wrong one.
    changed_.notify_all();
    return true;
  }
  void Close() override { End(); }

  void Feed(std::string bytes) {
    std::lock_guard lock(lock_);
    incoming_.push_back(std::move(bytes));
    changed_.notify_all();
  }
  // The browser goes away.
  void End() {
    std::lock_guard lock(lock_);
    ended_ = true;
    changed_.notify_all();
  }
  // The next command the engine wrote; null when none came in time.
  std::optional<Json> NextCommand() {
    std::unique_lock lock(lock_);
    if (!changed_.wait_for(lock, kWait, [this] { return !commands_.empty(); })) return std::nullopt;
    Json command = Json::parse(commands_.front());
    commands_.pop_front();
    return command;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::string> incoming_;
  std::deque<std::string> commands_;
  NulFramer framer_{[this](std::string text) { commands_.push_back(std::move(text)); },
                    [](size_t) {}};
  bool ended_ = false;
};

// A connection on the fake pipe, with the root session and one child ("S1")
// listened to, and every callback written down as it comes.
class Harness {
 public:
  Harness() {
    EXPECT_TRUE(callback_thread_.Start());
    connection = DevToolsConnection::Open(callback_thread_, pipe, [this] { Note("lost"); });
    // The sinks are set on the engine's thread and before the test feeds anything, so no event can
    // come ahead of its listener.
    OnUi([this] {
      child = connection->AddSession("S1");
      Listen(connection->root(), "root");
      Listen(child, "S1");
    });
  }
  // Close needs the engine's thread, so it goes before Stop. The thread is stopped before the
  // members are destroyed because the callbacks hold `this`.
  ~Harness() {
    OnUi([this] { connection->Close(1000); });
    callback_thread_.Stop(5000);
  }

  // Runs `task` on the engine's thread and waits for it.
  void OnUi(std::function<void()> task) {
    std::promise<void> done;
    // A failed ASSERT returns from this helper alone; the test that called it goes on.
    ASSERT_TRUE(callback_thread_.Post([&] {
      task();
      done.set_value();
    }));
    ASSERT_EQ(done.get_future().wait_for(kWait), std::future_status::ready);
  }
  // A reply callback that notes "name: ok" or "name: <error>".
  DevToolsSession::Reply Reply(std::string name) {
    return [this, name](const devtools::Message& reply) {
      Note(name + ": " + (reply.error.empty() ? "ok" : reply.error));
    };
  }
  void Browser(const std::string& json) { pipe->Feed(FrameMessage(json)); }
  // The id of the engine's next command, after checking its method and session.
  int Answerable(const std::string& method, const std::string& session_id) {
    // Commands are taken in the order they were written, so a test must ask for them in the order
    // it sent them.
    const std::optional<Json> command = pipe->NextCommand();
    if (!command) {
      ADD_FAILURE() << "no " << method << " was written";
      return 0;
    }
    EXPECT_EQ((*command)["method"], method);
    // A command for the root session carries no sessionId, which reads as "" here.
    EXPECT_EQ(command->value("sessionId", ""), session_id) << command->dump();
    return (*command)["id"].get<int>();
  }
  // What was noted, once `count` notes have come or the wait is over.
  std::vector<std::string> Notes(size_t count) {
    std::unique_lock lock(lock_);
    // On a timeout the notes so far are returned, so a missing one shows up as a difference in the
    // comparison rather than a hang.
    changed_.wait_for(lock, kWait, [&] { return notes_.size() >= count; });
    return notes_;
  }

  const std::shared_ptr<FakeBrowserPipe> pipe = std::make_shared<FakeBrowserPipe>();
  std::shared_ptr<DevToolsConnection> connection;
  std::shared_ptr<DevToolsSession> child;

 private:
  void Listen(const std::shared_ptr<DevToolsSession>& session, std::string name) {
    session->SetEventSink(
        [this, name](const devtools::Message& event) { Note(name + " heard " + event.method); });
  }
  void Note(std::string note) {
    // The mark makes the note differ from the expected text, so each comparison of notes checks
    // the thread too.
    if (!callback_thread_.IsCurrent()) note += " (off the engine's thread)";
    std::lock_guard lock(lock_);
    notes_.push_back(std::move(note));
    changed_.notify_all();
  }

  CallbackThread callback_thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> notes_;
};

// The text of the browser's successful answer, unlike Harness::Reply, which makes the callback
// that receives one. Without a session id it is addressed to the root.
std::string Reply(int id, const std::string& session_id = "") {
  Json reply = {{"id", id}, {"result", Json::object()}};
  if (!session_id.empty()) reply["sessionId"] = session_id;
  return reply.dump();
}

// An event has a method and no id, which sets it apart from a reply.
std::string Event(const std::string& method, const std::string& session_id = "") {
  Json event = {{"method", method}, {"params", Json::object()}};
  if (!session_id.empty()) event["sessionId"] = session_id;
  return event.dump();
}

// A message whose bytes go down the pipe in two pieces, cut after each byte
// in turn; multibyte text included.
void FeedCutAtEveryByte(Harness& h) {
  const std::string message = FrameMessage(
      Json{{"method", "Page.cut"}, {"params", {{"text", "\xC3\xBC\xE4\xB8\xAD"}}}}.dump());
  // Cuts run from 1 to size - 1, so neither piece is empty and the message is sent size - 1 times.
  // The two-byte and three-byte characters in the text are split as well.
  for (size_t cut = 1; cut < message.size(); ++cut) {
    h.pipe->Feed(message.substr(0, cut));
    h.pipe->Feed(message.substr(cut));
  }
}

std::vector<std::string> Repeated(const std::string& note, size_t times) {
  return std::vector<std::string>(times, note);
}

struct Case {
  const char* name;
  std::function<void(Harness&)> play;
  std::vector<std::string> notes;  // in order, each on the engine's thread
};

TEST(DevToolsConnectionTest, KeepsItsContractWithSessionsAndCallers) {
  // Must build the same message as FeedCutAtEveryByte, framing included, since the count of
  // expected notes comes from its size: one event for each cut, size - 1 in all.
  const size_t cut_points =
      FrameMessage(
          Json{{"method", "Page.cut"}, {"params", {{"text", "\xC3\xBC\xE4\xB8\xAD"}}}}.dump())
          .size() -
      1;
  const Case cases[] = {
      {"replies and events are routed by session id",
       [](Harness& h) {
         h.OnUi([&] {
           h.connection->root()->Send("Browser.getVersion", {}, h.Reply("version"));
           h.child->Send("Page.enable", {}, h.Reply("enable"));
         });
         const int version = h.Answerable("Browser.getVersion", "");
         const int enable = h.Answerable("Page.enable", "S1");
         // Answered in the reverse of the sending order, so the notes come out right only when
         // replies are matched by id.
         h.Browser(Reply(enable, "S1"));
         h.Browser(Reply(version));
         h.Browser(Event("Page.frameNavigated", "S1"));
         h.Browser(Event("Target.targetInfoChanged"));
         h.Browser(Event("Page.lost", "S9"));  // a session nobody attached
         h.Browser(Reply(999));                // a command nobody sent
         // A marker behind the two messages that belong to nobody: messages are handled in order,
         // so once this one is noted, a wrong note from those would already be in the list.
         h.Browser(Event("Page.last", "S1"));
       },
       {"enable: ok", "version: ok", "S1 heard Page.frameNavigated",
        "root heard Target.targetInfoChanged", "S1 heard Page.last"}},
      {"a closed session refuses to send, and hears nothing more",
       [](Harness& h) {
         h.OnUi([&] {
           h.child->Close();
           // The refused send still calls its reply, with an error, so a caller is never left
           // waiting.
           h.child->Send("Page.enable", {}, h.Reply("enable"));
           h.connection->root()->Send("Browser.getVersion", {}, h.Reply("version"));
         });
         h.Browser(Event("Page.late", "S1"));
         // Had Page.enable been written after all, it would be the first command here and fail the
         // method check.
         h.Browser(Reply(h.Answerable("Browser.getVersion", "")));
       },
       {"enable: Page.enable was not sent: the session has ended", "version: ok"}},
      {"a pending reply fails when its session ends, and its late answer is dropped",
       [](Harness& h) {
         h.OnUi([&] { h.child->Send("Page.navigate", {}, h.Reply("navigate")); });
         const int navigate = h.Answerable("Page.navigate", "S1");
         h.OnUi([&] { h.child->Close(); });
         // The id is no longer pending once the session has closed, so this answer must add no
         // second "navigate" note. The version exchange after it is the marker that it was passed
         // over.
         h.Browser(Reply(navigate, "S1"));
         h.OnUi([&] { h.connection->root()->Send("Browser.getVersion", {}, h.Reply("version")); });
         h.Browser(Reply(h.Answerable("Browser.getVersion", "")));
       },
       {"navigate: Page.navigate got no answer: its session has ended", "version: ok"}},
      {"a crashed page's pending reply fails with the browser's error, and the session goes on",
       [](Harness& h) {
         h.OnUi([&] { h.child->Send("Runtime.evaluate", {}, h.Reply("evaluate")); });
         const int evaluate = h.Answerable("Runtime.evaluate", "S1");
         // The crash event alone fails nothing; the pending reply waits for the browser's own
         // error, and its message becomes the reply's error text.
         h.Browser(Event("Inspector.targetCrashed", "S1"));
         h.Browser(Json{
             {"id", evaluate},
             {"error", {{"code", -32000}, {"message", "Target crashed"}}},
             {"sessionId",
              "S1"}}.dump());
         h.OnUi([&] { h.child->Send("Page.reload", {}, h.Reply("reload")); });
         h.Browser(Reply(h.Answerable("Page.reload", "S1"), "S1"));
       },
       {"S1 heard Inspector.targetCrashed", "evaluate: Target crashed", "reload: ok"}},
      {"every pending reply fails when the browser goes, and later sends are refused",
       [](Harness& h) {
         h.OnUi([&] {
           h.connection->root()->Send("Browser.getVersion", {}, h.Reply("version"));
           h.child->Send("Page.enable", {}, h.Reply("enable"));
         });
         // Taking both commands off the pipe makes sure they were written and are pending before
         // the browser goes.
         h.Answerable("Browser.getVersion", "");
         h.Answerable("Page.enable", "S1");
         h.pipe->End();
         // Waits for both failures and "lost" before sending again, so that the reload is refused
         // for an ended session and its note comes last.
         h.Notes(3);
         h.OnUi([&] { h.child->Send("Page.reload", {}, h.Reply("reload")); });
       },
       {"version: Browser.getVersion got no answer: the connection to the browser has ended",
        "enable: Page.enable got no answer: the connection to the browser has ended", "lost",
        "reload: Page.reload was not sent: the session has ended"}},
      {"closing the connection fails every pending reply as the end does",
       [](Harness& h) {
         h.OnUi([&] { h.child->Send("Page.enable", {}, h.Reply("enable")); });
         h.Answerable("Page.enable", "S1");
         // Ended from the engine's side, the connection gives the same notes as when the browser
         // goes: the pending reply fails first, then "lost". The harness calls Close once more
         // when it is destroyed.
         h.OnUi([&] { EXPECT_TRUE(h.connection->Close(1000)); });
       },
       {"enable: Page.enable got no answer: the connection to the browser has ended", "lost"}},
      {"a message cut at any byte arrives whole", FeedCutAtEveryByte,
       Repeated("root heard Page.cut", cut_points)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new connection for each case. It is declared after the trace and so destroyed before it,
    // which puts the case's name on failures during teardown too.
    Harness harness;
    c.play(harness);
    // Compares the whole list, so the order, the wording and any extra note that has already come
    // all count.
    EXPECT_EQ(harness.Notes(c.notes.size()), c.notes);
  }
}

}  // namespace
}  // namespace engine
