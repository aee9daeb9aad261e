/*
 * Checks the counting that IMPLEMENT_REFCOUNTING gives a class, using an object whose destructor
 * adds to a counter the test owns. The counter outlives the object, so a missing or a second
 * deletion shows.
 */
#include "include/cef_base.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class Counted : public virtual CefBase {
 public:
  explicit Counted(int* deletions) : deletions_(deletions) {}
  ~Counted() override { ++*deletions_; }

 private:
  int* deletions_;
  IMPLEMENT_REFCOUNTING(Counted);
};

TEST(RefCountTest, DeletesExactlyWhenTheLastReferenceGoes) {
  int deletions = 0;
  CefRefPtr<Counted> first = new Counted(&deletions);
  EXPECT_TRUE(first->HasOneRef());
  {
    CefRefPtr<Counted> second = first;
    EXPECT_FALSE(first->HasOneRef());
  }
  EXPECT_TRUE(first->HasOneRef());
  EXPECT_EQ(deletions, 0);
  first = nullptr;
  EXPECT_EQ(deletions, 1);
}

TEST(RefCountTest, ReleaseReportsTheDeletion) {
  int deletions = 0;
  Counted* object = new Counted(&deletions);
  // A new object starts at zero references, so these two calls make two: the first Release leaves
  // one, the second deletes.
  object->AddRef();
  object->AddRef();
  EXPECT_FALSE(object->Release());
  EXPECT_TRUE(object->Release());
  EXPECT_EQ(deletions, 1);
}

TEST(RefCountTest, CountsStayExactAcrossThreads) {
  int deletions = 0;
  CefRefPtr<Counted> shared = new Counted(&deletions);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // Each copy adds a reference and drops it at once, 80000 pairs in all; a single lost update
      // would spoil the final count.
      for (int i = 0; i < 20000; ++i) CefRefPtr<Counted> copy = shared;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(shared->HasOneRef());
  EXPECT_EQ(deletions, 0);
}

}  // namespace
