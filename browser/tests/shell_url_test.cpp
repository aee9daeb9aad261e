#include "browser/shell_url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

namespace {

// The variables of the tests' environment, as the shell would look them up (any letter case).
bool IsTestVariable(std::wstring_view name) {
  for (std::wstring_view variable : {L"EDITOR", L"DB", L"USERNAME"}) {
    if (name.size() == variable.size() &&
        std::equal(name.begin(), name.end(), variable.begin(),
                   [](wchar_t a, wchar_t b) { return towupper(a) == towupper(b); }))
      return true;
  }
  return false;
}

struct ShellUrlCase {
  const wchar_t* url;
  const wchar_t* shellUrl;  // null: refused
};

constexpr ShellUrlCase kShellUrlCases[] = {
    // What browsers already send stays as it is, escapes and all.
    {L"https://portal.example/pay?a=1&b=%22x%22#top",
     L"https://portal.example/pay?a=1&b=%22x%22#top"},
    {L"mailto:a@b.example?subject=Hi&body=x", L"mailto:a@b.example?subject=Hi&body=x"},
    {L"mailto:a@b.example?x=!$'()*+,;=~[]", L"mailto:a@b.example?x=!$'()*+,;=~[]"},
    // A "%" that starts no escape, which the shell would read as the start of a variable.
    {L"https://a.example/?u=%USERNAME%&t=%HOME%",
     L"https://a.example/?u=%25USERNAME%25&t=%25HOME%25"},
    {L"https://a.example/?p=100%&q=%4", L"https://a.example/?p=100%25&q=%254"},
    {L"https://a.example/?u=%2", L"https://a.example/?u=%252"},
    // Escapes whose digits begin a variable's name: the letter after them is escaped too.
    {L"https://a.example/?e=%EDITOR%", L"https://a.example/?e=%ED%49TOR%25"},
    {L"https://a.example/?e=%edITOR%41", L"https://a.example/?e=%ed%49TOR%41"},
    {L"https://a.example/?e=%EDITORS%", L"https://a.example/?e=%EDITORS%25"},
    {L"https://a.example/?d=%DB%41", nullptr},
    {L"https://a.example/?d=%DB", L"https://a.example/?d=%DB"},
    // What ends or splits an argument of a command line.
    {L"mailto:a@b.example\" -attach \"C:\\Users\\p\\Cookies",
     L"mailto:a@b.example%22%20-attach%20%22C:%5CUsers%5Cp%5CCookies"},
    {L"mailto:a@b.example\t-x\r\n-y\x01", L"mailto:a@b.example%09-x%0D%0A-y%01"},
    {L"mailto:a@b.example\x7f", L"mailto:a@b.example%7F"},
    // What a command shell would read as its own.
    {L"mailto:a@b.example?x=<y>|z^`{}", L"mailto:a@b.example?x=%3Cy%3E%7Cz%5E%60%7B%7D"},
    // Beyond ASCII, as UTF-8: two, three and four bytes.
    {L"mailto:\u00e4@b.example", L"mailto:%C3%A4@b.example"},
    {L"mailto:\u6e38\u620f@b.example", L"mailto:%E6%B8%B8%E6%88%8F@b.example"},
    {L"mailto:\U0001F600@b.example", L"mailto:%F0%9F%98%80@b.example"},
    {L"mailto:a@b.example?\u3000\u2028", L"mailto:a@b.example?%E3%80%80%E2%80%A8"},
    // Not text at all.
    {L"mailto:\xd800@b.example", nullptr},
    {L"mailto:\xdc00@b.example", nullptr},
    {L"mailto:a@b.example\xd83d", nullptr},
};

TEST(ShellUrlTest, KeepsOnlyWhatNoCommandLineSplitsOnAndEncodesTheRest) {
  for (const auto& [url, shellUrl] : kShellUrlCases) {
    velmora::Result<std::wstring> encoded = ShellSafeUrl(url, IsTestVariable);
    if (shellUrl) {
      ASSERT_TRUE(encoded) << url;
      EXPECT_EQ(*encoded, std::wstring(shellUrl)) << url;
    } else {
      EXPECT_FALSE(encoded) << url;
    }
  }
}

TEST(ShellUrlTest, RefusesWhatWouldGrowBeyondTheLimitOnceEncoded) {
  const std::wstring head = L"mailto:a@b.example?body=";
  const std::wstring fits = head + std::wstring(kMaxShellUrlLength - head.size(), L'x');
  velmora::Result<std::wstring> fitting = ShellSafeUrl(fits, IsTestVariable);
  ASSERT_TRUE(fitting);
  EXPECT_EQ(*fitting, fits);
  EXPECT_FALSE(ShellSafeUrl(fits + L"x", IsTestVariable));
  // Short before, three times as long after.
  EXPECT_FALSE(ShellSafeUrl(head + std::wstring(kMaxShellUrlLength / 3, L' '), IsTestVariable));
}

}  // namespace
