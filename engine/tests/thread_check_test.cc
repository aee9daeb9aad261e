/*
 * Checks that a role belongs to the first thread that asks for it, that a checked method ends the
 * process on any other thread, and that the callback thread's part opens to others only after that
 * thread has ended. The first two use short-lived threads joined at once; the last holds a task on
 * a real callback thread with two events.
 */
#include "core/thread_check.h"
#include "core/callback_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

bool IsCurrentOnAnotherThread(ThreadRole& role) {
  bool current = false;
  // The join comes before the read, so a plain bool is enough.
  std::thread([&] { current = role.IsCurrent(); }).join();
  return current;
}

TEST(ThreadRoleTest, TheFirstThreadCheckedTakesThePartForGood) {
  ThreadRole role("the role");
  EXPECT_TRUE(role.IsCurrent());
  EXPECT_FALSE(IsCurrentOnAnotherThread(role));
  EXPECT_TRUE(role.IsCurrent());

  // Here the other thread asks first. It has ended by the time this thread asks, and the role
  // still does not pass on.
  ThreadRole taken_elsewhere("the other role");
  EXPECT_TRUE(IsCurrentOnAnotherThread(taken_elsewhere));
  EXPECT_FALSE(taken_elsewhere.IsCurrent());
}

void CheckedMethod(ThreadRole& role) { VELMORA_CHECK_ON(role); }

TEST(ThreadCheckTest, PassesOnItsThreadAndEndsTheProcessNamingTheMethodElsewhere) {
  ThreadRole role("the checked role");
  // The first call binds the role to this thread, so that the call inside EXPECT_EXIT comes from a
  // foreign one.
  CheckedMethod(role);
  // The statement runs in a child process, so its exit with code 3 leaves the test run alive; the
  // pattern is matched against what the child wrote to stderr.
  EXPECT_EXIT(std::thread([&] { CheckedMethod(role); }).join(), testing::ExitedWithCode(3),
              "CheckedMethod \\(thread_check_test.cc:\\d+\\) must run on the checked role, ran "
              "on thread \\d+");
}

// What the shutdown finishes on the main thread may be touched there only
// once the callback thread has ended: a stop that timed out leaves a task running.
TEST(ThreadCheckTest, TheCallbackThreadsPartPassesToOthersOnlyOnceItHasEnded) {
  CallbackThread callback_thread;
  ASSERT_TRUE(callback_thread.Start());
  velmora::UniqueHandle task_may_end(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  velmora::UniqueHandle task_runs(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  bool checked_on_it = false;
  ASSERT_TRUE(callback_thread.Post([&] {
    checked_on_it = callback_thread.OrOnceEnded().IsCurrent();
    SetEvent(task_runs.get());
    // Keeps the callback thread busy until the test lets go; the limit of 10 seconds ends the task
    // even if the test never does.
    WaitForSingleObject(task_may_end.get(), 10000);
  }));
  // The task sets this event after writing `checked_on_it`, so the flag can be read once the wait
  // succeeds.
  ASSERT_EQ(WaitForSingleObject(task_runs.get(), 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(checked_on_it);
  EXPECT_FALSE(callback_thread.OrOnceEnded().IsCurrent()) << "before any stop";
  // The task is still waiting when the 50 ms run out. The later Stop succeeds because the event
  // has released the task.
  EXPECT_FALSE(callback_thread.Stop(50)) << "the task still runs";
  EXPECT_FALSE(callback_thread.OrOnceEnded().IsCurrent()) << "told to stop, but still running";
  SetEvent(task_may_end.get());
  EXPECT_TRUE(callback_thread.Stop(10000));
  EXPECT_TRUE(callback_thread.OrOnceEnded().IsCurrent());
}

}  // namespace
}  // namespace engine
