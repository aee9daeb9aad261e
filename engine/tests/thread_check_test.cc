#include "core/thread_check.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

bool IsCurrentOnAnotherThread(ThreadRole& role) {
  bool current = false;
  std::thread([&] { current = role.IsCurrent(); }).join();
  return current;
}

TEST(ThreadRoleTest, TheFirstThreadCheckedTakesThePartForGood) {
  ThreadRole role("the role");
  EXPECT_TRUE(role.IsCurrent());
  EXPECT_FALSE(IsCurrentOnAnotherThread(role));
  EXPECT_TRUE(role.IsCurrent());

  ThreadRole taken_elsewhere("the other role");
  EXPECT_TRUE(IsCurrentOnAnotherThread(taken_elsewhere));
  EXPECT_FALSE(taken_elsewhere.IsCurrent());
}

void CheckedMethod(ThreadRole& role) { VELMORA_CHECK_ON(role); }

TEST(ThreadCheckTest, PassesOnItsThreadAndEndsTheProcessNamingTheMethodElsewhere) {
  ThreadRole role("the checked role");
  CheckedMethod(role);
  EXPECT_EXIT(std::thread([&] { CheckedMethod(role); }).join(), testing::ExitedWithCode(3),
              "CheckedMethod \\(thread_check_test.cc:\\d+\\) must run on the checked role, ran "
              "on thread \\d+");
}

}  // namespace
}  // namespace engine
