// The engine on the real browser, against pages from a local server.
#include "include/cef_browser.h"

#include "support/engine_test.h"

namespace {

bool IsAfter(const std::vector<RecordedEvent>& events, const std::string& first,
             const std::string& then) {
  int first_at = -1, then_at = -1;
  for (int i = 0; i < static_cast<int>(events.size()); ++i) {
    if (events[i].kind == first && first_at < 0) first_at = i;
    if (events[i].kind == then && then_at < 0) then_at = i;
  }
  return first_at >= 0 && then_at > first_at;
}

TEST_F(EngineTest, CreatesTheChildWindowAtOnceAndReportsTheBrowserBeforeItBrowses) {
  ASSERT_TRUE(StartEngine());
  ASSERT_TRUE(CreateBrowser(server_->Url("/plain"), {10, 20, 410, 320}));
  HWND child = BrowserWindow();
  ASSERT_NE(child, nullptr);
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, host_, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right - rect.left, 400);
  EXPECT_EQ(rect.bottom - rect.top, 300);

  ASSERT_TRUE(PumpUntil([&] { return client_->Has("title", "plain"); }));
  const auto events = client_->Events();
  EXPECT_TRUE(IsAfter(events, "created", "browse"));
  for (const auto& event : events) EXPECT_TRUE(event.on_engine_thread) << event.kind;
  EXPECT_EQ(client_->browser()->GetHost()->GetWindowHandle(), child);
  EXPECT_EQ(client_->browser()->GetMainFrame()->GetURL().ToString(), server_->Url("/plain"));
}

}  // namespace
