#pragma once

#include <string_view>

// True when `url`, an address a main frame has committed, is the portal's login page: the host
// (with its port, if any) and the path of `loginPageUrl`, over http or https, whatever its query
// or fragment. Hosts compare without regard to case; paths exactly, as the portal serves them.
[[nodiscard]] bool IsPortalLoginPage(std::wstring_view url,
                                     std::wstring_view loginPageUrl) noexcept;
