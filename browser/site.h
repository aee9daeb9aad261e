#pragma once

#include <optional>
#include <string>
#include <string_view>

// The site of a web address, as browsers group pages: its scheme and its registrable domain, the
// host less its subdomains ("https://velmora.example" for "https://www.velmora.example:8443/x").
// Without the browser's list of public suffixes, a country's common second level ("co.uk",
// "com.au", "ne.jp") counts as a suffix; shared hosting domains ("github.io") do not, so two
// pages under one of them count as one site. Addresses of hosts by number are their own site.
// None for addresses without a host (data:, about:, file:). Pure.
[[nodiscard]] std::optional<std::wstring> SiteOf(std::wstring_view url);

// Both addresses have a site, and it is the same one.
[[nodiscard]] bool IsSameSite(std::wstring_view a, std::wstring_view b);
