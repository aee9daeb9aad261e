/*
 * Checks the string wrapper's conversions, ownership and ordering, and the settings record built
 * on the same strings. A wrapper either holds its own text or is attached to a string field inside
 * a plain record. In the attached case an assignment writes through to the field, and the text
 * outlives the wrapper.
 */
#include "include/internal/cef_string.h"
#include "include/internal/cef_types_wrappers.h"

#include <gtest/gtest.h>

TEST(CefStringTest, ConvertsBetweenUtf8AndUtf16) {
  const struct {
    const char* utf8;
    const wchar_t* utf16;
  } cases[] = {
      {"", L""},
      {"plain", L"plain"},
      {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
      {"\xF0\x9F\x8E\xAE", L"\U0001F3AE"},  // a surrogate pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CefString(c.utf8).ToWString(), c.utf16) << c.utf8;
    EXPECT_EQ(CefString(c.utf16).ToString(), c.utf8) << c.utf8;
  }
}

// Null text and empty text differ in c_str() but compare equal.
TEST(CefStringTest, NeverSetStringHasNullText) {
  CefString never;
  EXPECT_EQ(never.c_str(), nullptr);
  EXPECT_TRUE(never.empty());
  EXPECT_EQ(never, CefString(L""));
}

TEST(CefStringTest, AttachedStringWritesIntoTheRecordAndLeavesItAlive) {
  struct {
    cef_string_t path;
  } record = {};
  { CefString(&record.path) = std::wstring(L"C:\\cache\\"); }
  ASSERT_NE(record.path.str, nullptr);
  EXPECT_EQ(std::wstring(record.path.str, record.path.length), L"C:\\cache\\");
  // The record is a plain struct that frees nothing itself, so the text is cleared by hand.
  cef_string_clear(&record.path);
  EXPECT_EQ(record.path.str, nullptr);
}

TEST(CefStringTest, CopiesOwnTheirText) {
  CefString original(L"first");
  CefString copy = original;
  original = L"second";
  EXPECT_EQ(copy.ToWString(), L"first");
  EXPECT_FALSE(copy.c_str() == original.c_str());
}

TEST(CefStringTest, ComparesByText) {
  EXPECT_LT(CefString("abc"), CefString("abd"));
  EXPECT_LT(CefString("ab"), CefString("abc"));
  EXPECT_EQ(CefString("abc"), CefString(L"abc"));
  EXPECT_NE(CefString("abc"), CefString("ABC"));
}

TEST(CefSettingsTest, StartsZeroedAndCopiesStringsDeeply) {
  CefSettings settings;
  EXPECT_EQ(settings.size, sizeof(cef_settings_t));
  EXPECT_EQ(settings.multi_threaded_message_loop, 0);
  EXPECT_EQ(settings.cache_path.length, 0u);

  CefString(&settings.locale) = "zh-CN";
  CefSettings copy = settings;
  // Changing the original after the copy shows whether the two share one buffer.
  CefString(&settings.locale) = "en-US";
  EXPECT_EQ(CefString(&copy.locale).ToString(), "zh-CN");
}
