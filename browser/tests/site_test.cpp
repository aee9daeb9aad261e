#include "browser/site.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteTest, TheSchemeAndTheRegistrableDomainOfTheHost) {
  const struct {
    const wchar_t* url;
    const wchar_t* site;  // null: none
  } cases[] = {
      {L"https://www.velmora.example/zivorod/vlmr/login/", L"https://velmora.example"},
      {L"HTTPS://Play.Velmora.Example:8443/?client=2", L"https://velmora.example"},
      {L"https://velmora.example./", L"https://velmora.example"},
      {L"https://user:secret@www.velmora.example/", L"https://velmora.example"},
      {L"https://www.velmora.example.@ads.example.net/", L"https://example.net"},
      {L"https://a.b.velmora.co.uk/", L"https://velmora.co.uk"},
      {L"https://co.uk/", L"https://co.uk"},
      {L"https://shop.example.com.au/x", L"https://example.com.au"},
      {L"http://127.0.0.1:8080/x", L"http://127.0.0.1"},
      {L"http://[::1]:8080/x", L"http://[::1]"},
      {L"http://localhost:8080/x", L"http://localhost"},
      {L"data:text/html,<p>hi", nullptr},
      {L"about:blank", nullptr},
      {L"file:///C:/x", nullptr},
      {L"", nullptr},
  };
  for (const auto& [url, site] : cases) {
    if (site) {
      EXPECT_EQ(SiteOf(url), std::wstring(site)) << url;
    } else {
      EXPECT_FALSE(SiteOf(url)) << url;
    }
  }
}

TEST(SiteTest, PagesOfOneSiteAndOfTwo) {
  EXPECT_TRUE(IsSameSite(L"https://www.velmora.example/a", L"https://login.velmora.example/b"));
  EXPECT_TRUE(IsSameSite(L"http://127.0.0.1:1/", L"http://127.0.0.1:2/"));
  EXPECT_FALSE(IsSameSite(L"https://a.co.uk/", L"https://b.co.uk/"));
  EXPECT_FALSE(IsSameSite(L"http://127.0.0.1/", L"http://localhost/"));
  EXPECT_FALSE(IsSameSite(L"https://velmora.example/", L"http://velmora.example/"));
  EXPECT_FALSE(IsSameSite(L"about:blank", L"about:blank")) << "no site is nobody's";
}

}  // namespace
