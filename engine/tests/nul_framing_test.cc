#include "transport/nul_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Framed {
  std::vector<std::string> messages;
  std::vector<size_t> oversized;
  NulFramer framer;

  explicit Framed(size_t max_bytes = kMaxMessageBytes)
      : framer([this](std::string message) { messages.push_back(std::move(message)); },
               [this](size_t size) { oversized.push_back(size); }, max_bytes) {}
};

TEST(NulFramingTest, MessagesComeWholeHoweverTheBytesAreCut) {
  const std::string stream = FrameMessage(R"({"id":1})") + FrameMessage(R"({"method":"a.b"})") +
                             FrameMessage(R"({"id":2,"result":{"s":"x\u0000y"}})");
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    Framed framed;
    framed.framer.Feed(std::string_view(stream).substr(0, cut));
    framed.framer.Feed(std::string_view(stream).substr(cut));
    ASSERT_EQ(framed.messages.size(), 3u) << "cut at " << cut;
    EXPECT_EQ(framed.messages[1], R"({"method":"a.b"})");
    // An escaped NUL inside a string is text, not the message's end.
    EXPECT_EQ(framed.messages[2], R"({"id":2,"result":{"s":"x\u0000y"}})");
  }
}

TEST(NulFramingTest, AMessageAtTheCapPassesAndOneByteMoreIsDroppedAlone) {
  Framed framed(10);
  framed.framer.Feed(FrameMessage(std::string(10, 'a')));
  framed.framer.Feed(FrameMessage(std::string(11, 'b')));
  framed.framer.Feed(std::string(6, 'c'));  // a large one, fed in parts
  framed.framer.Feed(FrameMessage(std::string(6, 'c')));
  framed.framer.Feed(FrameMessage("next"));
  EXPECT_EQ(framed.messages, (std::vector<std::string>{std::string(10, 'a'), "next"}));
  // One report for each message too large, however many parts it came in.
  EXPECT_EQ(framed.oversized.size(), 2u);
}

}  // namespace
}  // namespace engine
