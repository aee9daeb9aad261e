#pragma once

#include <string_view>

// True when a navigation URL announces that the player has entered the game: the portal marks the
// game's address with "client=2" or "client=3". The markers are matched exactly as the portal
// writes them (case-sensitive, not percent-decoded), anywhere in the URL, so a redirect or a
// sub-frame carrying one counts as much as a main-frame navigation.
[[nodiscard]] bool HasGameMarker(std::wstring_view url) noexcept;
