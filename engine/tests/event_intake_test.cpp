// What the receive thread lets through before it parses a message.
#include "core/event_intake.h"

#include <gtest/gtest.h>

#include "devtools/protocol.h"

namespace engine {
namespace {

using Clock = EventIntake::Clock;

// The second case breaks off after "params": and still yields its method, so the rest of a message
// is not needed. A method with an escaped quote or without its closing quote yields none, rather
// than a shortened name.
TEST(LeadingEventMethodTest, ReadsTheMethodFromAnEventsFirstBytesAlone) {
  const struct {
    const char* text;
    const char* method;  // null: none
  } cases[] = {
      {R"({"method":"Page.frameNavigated","params":{"frame":{}},"sessionId":"S"})",
       "Page.frameNavigated"},
      {R"({"method":"Runtime.consoleAPICalled","params":)", "Runtime.consoleAPICalled"},
      {R"({"id":7,"result":{}})", nullptr},
      {R"({ "method": "Page.frameNavigated" })", nullptr},  // written otherwise: parsed whole
      {R"({"params":{},"method":"Page.frameNavigated"})", nullptr},
      {R"({"method":"Page.frame\"Navigated"})", nullptr},
      {R"({"method":"Page.frameNavig)", nullptr},
  };
  for (const auto& [text, method] : cases) {
    const auto found = devtools::LeadingEventMethod(text);
    if (method) {
      EXPECT_EQ(found, std::string_view(method)) << text;
    } else {
      EXPECT_FALSE(found) << text;
    }
  }
}

TEST(EventIntakeTest, EventsNobodyTakesAreDroppedAndRepliesAndTheUnreadableGoOn) {
  // The predicate tells which events have a taker; here that is one method only.
  EventIntake intake([](std::string_view method) { return method == "Page.frameNavigated"; });
  const Clock::time_point now = Clock::now();
  EXPECT_TRUE(intake.Admit(R"({"method":"Page.frameNavigated","params":{}})", now));
  EXPECT_FALSE(intake.Admit(R"({"method":"Network.dataReceived","params":{}})", now));
  EXPECT_TRUE(intake.Admit(R"({"id":1,"result":{}})", now));
  // Nobody takes this event either, but the added spaces keep its method from being read early, so
  // it has to pass.
  EXPECT_TRUE(intake.Admit(R"({ "method": "Network.dataReceived" })", now));
  // With an empty predicate there is nothing to filter by, so the event refused above is let
  // through.
  EXPECT_TRUE(EventIntake({}).Admit(R"({"method":"Network.dataReceived"})", now)) << "no table";
}

TEST(EventIntakeTest, ConsoleMessagesPassAtMostSoManyASecond) {
  // Every method is wanted here, so a refusal can only come from the rate limit.
  EventIntake intake([](std::string_view) { return true; });
  constexpr std::string_view kConsole = R"({"method":"Runtime.consoleAPICalled","params":{}})";
  const Clock::time_point start = Clock::now();
  int passed = 0;
  // The time is passed in, so all these calls fall on the same instant and the test needs no
  // sleep. Of three times the limit, exactly one third passes.
  for (int i = 0; i < 3 * EventIntake::kConsolePerSecond; ++i)
    passed += intake.Admit(kConsole, start);
  EXPECT_EQ(passed, EventIntake::kConsolePerSecond);
  EXPECT_TRUE(intake.Admit(R"({"method":"Page.frameNavigated"})", start)) << "others go on";
  // The limit still holds 999 ms after the first message and lifts at exactly one second.
  EXPECT_FALSE(intake.Admit(kConsole, start + std::chrono::milliseconds(999)));
  EXPECT_TRUE(intake.Admit(kConsole, start + std::chrono::seconds(1)));
}

}  // namespace
}  // namespace engine
