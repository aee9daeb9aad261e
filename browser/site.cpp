/*
 * Reduces a web address to its scheme and registrable domain, so that addresses can be compared by
 * site. SiteOf finds the scheme, has the host cut out, lowercases it and trims its subdomains;
 * IsSameSite compares two such results. HostOf and RegistrableDomain return views into the text
 * they are given, so that text must outlive them.
 */
#include "browser/site.h"

#include <algorithm>

#include "browser/ascii_text.h"

namespace {

constexpr std::wstring_view kCountrySecondLevels[] = {L"ac",  L"co", L"com", L"edu", L"go", L"gov",
                                                      L"mil", L"ne", L"net", L"or",  L"org"};

std::wstring Lower(std::wstring_view text) {
  std::wstring lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  return lower;
}

bool IsNumericHost(std::wstring_view host) {
  return host.starts_with(L'[') || std::all_of(host.begin(), host.end(), [](wchar_t c) {
           return c == L'.' || (c >= L'0' && c <= L'9');
         });
}

// The host of an address with an authority ("scheme://host..."); empty when it has none.
std::wstring_view HostOf(std::wstring_view url, size_t after_scheme) {
  if (url.substr(after_scheme, 3) != L"://") return {};
  std::wstring_view authority = url.substr(after_scheme + 3);
  authority = authority.substr(0, authority.find_first_of(L"/?#\\"));
  if (const size_t at = authority.rfind(L'@'); at != std::wstring_view::npos)
    authority.remove_prefix(at + 1);
  if (authority.starts_with(L'[')) return authority.substr(0, authority.find(L']') + 1);
  std::wstring_view host = authority.substr(0, authority.find(L':'));
  while (host.ends_with(L'.')) host.remove_suffix(1);
  return host;
}

std::wstring_view RegistrableDomain(std::wstring_view host) {
  if (IsNumericHost(host)) return host;
  const size_t last_dot = host.rfind(L'.');
  if (last_dot == std::wstring_view::npos || last_dot == 0) return host;
  const size_t second_dot = host.rfind(L'.', last_dot - 1);
  if (second_dot == std::wstring_view::npos) return host;
  const std::wstring_view top = host.substr(last_dot + 1);
  const std::wstring_view second = host.substr(second_dot + 1, last_dot - second_dot - 1);
  const bool country_second_level =
      top.size() == 2 && std::find(std::begin(kCountrySecondLevels), std::end(kCountrySecondLevels),
                                   second) != std::end(kCountrySecondLevels);
  if (!country_second_level) return host.substr(second_dot + 1);
  // With second_dot at 0, second_dot - 1 would wrap round and search the whole host.
  const size_t third_dot =
      second_dot == 0 ? std::wstring_view::npos : host.rfind(L'.', second_dot - 1);
  return third_dot == std::wstring_view::npos ? host : host.substr(third_dot + 1);
}

}  // namespace

std::optional<std::wstring> SiteOf(std::wstring_view url) {
  const size_t colon = url.find(L':');
  if (colon == std::wstring_view::npos || colon == 0 || !IsAsciiLetter(url[0])) return std::nullopt;
  const std::wstring host = Lower(HostOf(url, colon));
  if (host.empty()) return std::nullopt;
  return Lower(url.substr(0, colon)) + L"://" + std::wstring(RegistrableDomain(host));
}

bool IsSameSite(std::wstring_view a, std::wstring_view b) {
  const std::optional<std::wstring> site = SiteOf(a);
  // Two empty results would compare equal, so the first must hold a site.
  return site && site == SiteOf(b);
}
