/*
 * Sorts raw messages by their leading method name alone, dropping events that takes_ refuses and
 * holding console events to a count per second.
 */
#include "core/event_intake.h"

#include <optional>

#include "common/log.h"
#include "devtools/protocol.h"

namespace engine {

bool EventIntake::Admit(std::string_view text, Clock::time_point now) {
  const std::optional<std::string_view> method = devtools::LeadingEventMethod(text);
  if (!method) return true;  // a reply, or a text only a full parse can tell
  if (takes_ && !takes_(*method)) return false;
  return *method != "Runtime.consoleAPICalled" || AdmitConsoleMessage(now);
}

bool EventIntake::AdmitConsoleMessage(Clock::time_point now) {
  // The second runs from the message that opened it: opened at 5.3 s, it takes 100 messages, drops
  // the 101st, and a message at 6.3 s or later starts a new count.
  if (now - console_second_ >= std::chrono::seconds(1)) {
    console_second_ = now;
    console_in_second_ = 0;
  }
  if (++console_in_second_ <= kConsolePerSecond) return true;
  if (!std::exchange(told_of_console_flood_, true)) {
    Log("a page writes more than " + std::to_string(kConsolePerSecond) +
        " console messages a second; the rest are dropped unread");
  }
  return false;
}

}  // namespace engine
