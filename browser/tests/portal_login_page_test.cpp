/*
 * Checks IsPortalLoginPage, which takes an address and the login page's own address and tells
 * whether the first is that page. A table runs against a login address without a port; a second
 * test gives the login address a port, which then has to match as well.
 */
#include "browser/portal_login_page.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kLoginPage[] = L"http://www.velmora.example/zivorod/vlmr/login/";

struct PageCase {
  const wchar_t* url;
  bool isLoginPage;
};

// Letter case is ignored in the scheme and host but not in the path, so "/LOGIN/" fails. A query
// or fragment changes nothing, while a missing final slash or one more segment makes another page.
constexpr PageCase kPageCases[] = {
    {L"http://www.velmora.example/zivorod/vlmr/login/", true},
    // Whatever the portal adds after the path, and over either web scheme.
    {L"http://www.velmora.example/zivorod/vlmr/login/?next=/play%3Fclient%3D2", true},
    {L"http://www.velmora.example/zivorod/vlmr/login/#signed-out", true},
    {L"https://www.velmora.example/zivorod/vlmr/login/", true},
    {L"HTTP://WWW.Velmora.Example/zivorod/vlmr/login/", true},
    // Another page of the portal, another host, another port, another scheme.
    {L"http://www.velmora.example/zivorod/vlmr/login", false},
    {L"http://www.velmora.example/zivorod/vlmr/LOGIN/", false},
    {L"http://www.velmora.example/zivorod/vlmr/login/reset", false},
    {L"http://www.velmora.example/zivorod/vlmr/game/?client=2", false},
    {L"http://www.velmora.example/", false},
    {L"http://www.velmora.example", false},
    {L"http://velmora.example/zivorod/vlmr/login/", false},
    {L"http://www.velmora.example.attacker.example/zivorod/vlmr/login/", false},
    {L"http://www.velmora.example:8080/zivorod/vlmr/login/", false},
    {L"http://attacker.example/?u=http://www.velmora.example/zivorod/vlmr/login/", false},
    {L"ftp://www.velmora.example/zivorod/vlmr/login/", false},
    {L"chrome-error://chromewebdata/", false},
    {L"about:blank", false},
    {L"", false},
};

TEST(PortalLoginPageTest, MatchesThePortalsHostAndLoginPath) {
  for (const PageCase& c : kPageCases)
    EXPECT_EQ(IsPortalLoginPage(c.url, kLoginPage), c.isLoginPage) << c.url;
}

TEST(PortalLoginPageTest, AHostWithAPortMatchesOnlyThatPort) {
  constexpr wchar_t kLocalPortal[] = L"http://127.0.0.1:8000/zivorod/vlmr/login/";
  EXPECT_TRUE(IsPortalLoginPage(L"http://127.0.0.1:8000/zivorod/vlmr/login/?x", kLocalPortal));
  // An address without a port means port 80 for http, so it does not match 8000.
  EXPECT_FALSE(IsPortalLoginPage(L"http://127.0.0.1/zivorod/vlmr/login/", kLocalPortal));
}

}  // namespace
