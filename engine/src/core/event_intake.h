// What the receive thread lets through of the events the browser sends, read
// before any of them is parsed: events that no part of the engine takes are
// dropped unread, and console messages, which a page can write far faster
// than anyone could read them, pass at most kConsolePerSecond a second. So a
// page that floods the pipe costs the engine a look at each message's first
// bytes, and the events it does take are never queued behind the flood.
//
// Threads: the receive thread alone.
#ifndef VELMORA_ENGINE_CORE_EVENT_INTAKE_H_
#define VELMORA_ENGINE_CORE_EVENT_INTAKE_H_

#include <chrono>
#include <functional>
#include <string_view>

namespace engine {

class EventIntake {
 public:
  using Clock = std::chrono::steady_clock;
  // Whether some part of the engine takes events of `method`; empty: all.
  using Takes = std::function<bool(std::string_view method)>;

  static constexpr int kConsolePerSecond = 100;

  explicit EventIntake(Takes takes) : takes_(std::move(takes)) {}

  // False when `text`, a whole message, is to be dropped unparsed.
  [[nodiscard]] bool Admit(std::string_view text, Clock::time_point now);

 private:
  bool AdmitConsoleMessage(Clock::time_point now);

  const Takes takes_;
  Clock::time_point console_second_{};
  int console_in_second_ = 0;
  bool told_of_console_flood_ = false;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_EVENT_INTAKE_H_
