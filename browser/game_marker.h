#pragma once

#include <string_view>

// True when a navigation URL announces that the player has entered the game: the portal marks the
// game's address with "client=2" or "client=3". The markers are matched exactly as the portal
// writes them (case-sensitive, not percent-decoded), anywhere in the URL, so a redirect carrying
// one counts as much as the first address.
[[nodiscard]] bool HasGameMarker(std::wstring_view url) noexcept;

// Whose navigations may enter the game: the top frame's, and those of frames that show a page of
// the top page's site. A frame of another site (an advertisement in the portal's page) may carry
// the marker as it likes; that stays a navigation of its own. The game's address itself may be on
// any host, as a portal's redirect to its game servers is. `frameDocument` is the address of what
// the frame shows, or has come from (browser/simple_handler.cpp). Pure.
[[nodiscard]] bool MayEnterGame(bool isTopFrame, std::wstring_view frameDocument,
                                std::wstring_view topDocument);
