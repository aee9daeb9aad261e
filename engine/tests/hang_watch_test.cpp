// When a page counts as hung, step by step.
#include "core/hang_watch.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Step = HangWatch::Step;
using std::chrono::seconds;

TEST(HangWatchTest, AskedEachTickAndToldAfterThePatienceRunsOut) {
  HangWatch watch;
  const HangWatch::Clock::time_point t0{};
  EXPECT_EQ(watch.Tick(t0, false), Step::kAsk);
  EXPECT_EQ(watch.Answered(), Step::kNothing);
  EXPECT_EQ(watch.Tick(t0 + seconds(1), false), Step::kAsk);
  for (int s = 2; s < 6; ++s) EXPECT_EQ(watch.Tick(t0 + seconds(s), false), Step::kNothing) << s;
  EXPECT_EQ(watch.Tick(t0 + seconds(6), false), Step::kShowNotice) << "5 s without an answer";
  EXPECT_TRUE(watch.ShowsNotice());
  EXPECT_EQ(watch.Tick(t0 + seconds(7), false), Step::kNothing) << "told once";
  EXPECT_EQ(watch.Answered(), Step::kClearNotice) << "the page came back by itself";
  EXPECT_FALSE(watch.ShowsNotice());
}

TEST(HangWatchTest, WaitingPutsTheNoticeOffForAnotherSpell) {
  HangWatch watch;
  const HangWatch::Clock::time_point t0{};
  EXPECT_EQ(watch.Tick(t0, false), Step::kAsk);
  EXPECT_EQ(watch.Tick(t0 + seconds(5), false), Step::kShowNotice);
  watch.Wait(t0 + seconds(6));
  EXPECT_FALSE(watch.ShowsNotice());
  EXPECT_EQ(watch.Tick(t0 + seconds(10), false), Step::kNothing);
  EXPECT_EQ(watch.Tick(t0 + seconds(11), false), Step::kShowNotice);
}

TEST(HangWatchTest, APageWaitingForThePlayerIsNotHung) {
  HangWatch watch;
  const HangWatch::Clock::time_point t0{};
  EXPECT_EQ(watch.Tick(t0, false), Step::kAsk);
  for (int s = 1; s <= 30; ++s) EXPECT_EQ(watch.Tick(t0 + seconds(s), true), Step::kNothing);
  // The dialog answered, the page gets its full patience again.
  EXPECT_EQ(watch.Tick(t0 + seconds(34), false), Step::kNothing);
  EXPECT_EQ(watch.Tick(t0 + seconds(35), false), Step::kShowNotice);
}

TEST(HangWatchTest, ANewDocumentForgetsWhatWasAsked) {
  HangWatch watch;
  const HangWatch::Clock::time_point t0{};
  EXPECT_EQ(watch.Tick(t0, false), Step::kAsk);
  watch.Reset();
  EXPECT_EQ(watch.Tick(t0 + seconds(9), false), Step::kAsk) << "a new renderer is asked anew";
  EXPECT_EQ(watch.Answered(), Step::kNothing);
}

}  // namespace
}  // namespace engine
