/*
 * Drives ScopedHandle with int handles whose traits record each close in a list, so the tests can
 * compare exactly which handles were closed, in what order and how often. The last test uses real
 * kernel handles instead and asks Windows whether the handle is still open.
 */
#include "base/scoped_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Handles are small numbers; 0 is null and -1 another way to say none, as for kernel handles.
struct RecordingTraits {
  using Handle = int;
  static constexpr Handle kNull = 0;
  static bool IsHeld(Handle handle) noexcept { return handle != 0 && handle != -1; }
  static void Close(Handle handle) noexcept { closed.push_back(handle); }
  // Static because ScopedHandle calls Close through the type, without an object; the fixture's
  // tests thus share the list, and SetUp empties it.
  static inline std::vector<int> closed;
};
using Recorded = velmora::ScopedHandle<RecordingTraits>;

class ScopedHandleTest : public testing::Test {
 protected:
  void SetUp() override { RecordingTraits::closed.clear(); }
  static const std::vector<int>& Closed() { return RecordingTraits::closed; }
};

TEST_F(ScopedHandleTest, ClosesWhatItHoldsOnceWhenItGoes) {
  { Recorded handle(7); }
  EXPECT_EQ(Closed(), std::vector<int>{7});
}

TEST_F(ScopedHandleTest, NeverClosesNoHandle) {
  for (int none : {0, -1}) {
    Recorded handle(none);
    EXPECT_FALSE(handle) << none;
    // Replacing 0 or -1 closes nothing; the 3 taken here is closed at the end of each pass, which
    // gives {3, 3}.
    handle.reset(3);
  }
  EXPECT_EQ(Closed(), (std::vector<int>{3, 3}));
}

TEST_F(ScopedHandleTest, MovesOwnershipWithoutClosing) {
  Recorded first(1);
  Recorded second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), 1);
  Recorded third(2);
  third = std::move(second);  // closes 2, takes 1
  EXPECT_EQ(Closed(), std::vector<int>{2});
  third = std::move(third);
  EXPECT_EQ(third.get(), 1) << "a move onto itself keeps the handle";
}

TEST_F(ScopedHandleTest, ResetClosesTheOldAndReleaseHandsOver) {
  Recorded handle(4);
  handle.reset(5);
  EXPECT_EQ(Closed(), std::vector<int>{4});
  EXPECT_EQ(handle.release(), 5);
  EXPECT_FALSE(handle);
  handle.reset();
  EXPECT_EQ(Closed(), std::vector<int>{4}) << "a released handle is the caller's";
}

TEST(KernelHandleTest, AFailedCreateFileIsEmptyAndARealHandleCloses) {
  const velmora::UniqueHandle missing(CreateFileW(L"Z:\\no\\such\\velmora\\file", GENERIC_READ, 0,
                                                  nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(missing);
  // Keeps the bare value past the owner's end, so that it can be queried once closed.
  HANDLE raw = nullptr;
  {
    velmora::UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    raw = event.get();
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(raw, &flags));
  }
  DWORD flags = 0;
  // Holds as long as no new handle has been given the same value since the close.
  EXPECT_FALSE(GetHandleInformation(raw, &flags)) << "closed when the owner went";
}

}  // namespace
