/*
 * Tells whether an address is the login page by cutting both addresses into host and path and
 * comparing the parts. The schemes are checked but not compared with each other, so http matches
 * https.
 */
#include "browser/portal_login_page.h"

#include <algorithm>

#include "browser/ascii_text.h"

namespace {

// Views into the address that was split, valid only while its text lives.
struct HostAndPath {
  std::wstring_view host;
  std::wstring_view path;
};

// The host and path of an http or https address; false for any other scheme and for an address
// without a host.
bool SplitWebUrl(std::wstring_view url, HostAndPath& parts) noexcept {
  const size_t schemeEnd = url.find(L"://");
  if (schemeEnd == std::wstring_view::npos) return false;
  const std::wstring_view scheme = url.substr(0, schemeEnd);
  if (!EqualsIgnoringAsciiCase(scheme, L"http") && !EqualsIgnoringAsciiCase(scheme, L"https"))
    return false;
  const std::wstring_view rest = url.substr(schemeEnd + 3);
  // With no delimiter the search gives npos, which the substr below would throw on; the minimum
  // makes it the end.
  const size_t hostEnd = std::min(rest.find_first_of(L"/?#"), rest.size());
  parts.host = rest.substr(0, hostEnd);
  const std::wstring_view afterHost = rest.substr(hostEnd);
  parts.path = afterHost.substr(0, afterHost.find_first_of(L"?#"));
  if (parts.path.empty()) parts.path = L"/";
  return !parts.host.empty();
}

}  // namespace

bool IsPortalLoginPage(std::wstring_view url, std::wstring_view loginPageUrl) noexcept {
  HostAndPath committed, login;
  return SplitWebUrl(url, committed) && SplitWebUrl(loginPageUrl, login) &&
         EqualsIgnoringAsciiCase(committed.host, login.host) && committed.path == login.path;
}
