/*
 * Decides which navigations enter the game: a substring search for either marker, and a same-site
 * test that the top frame skips.
 */
#include "game_marker.h"

#include "browser/site.h"

namespace {
constexpr std::wstring_view kGameMarkers[] = {L"client=2", L"client=3"};
}  // namespace

bool HasGameMarker(std::wstring_view url) noexcept {
  for (std::wstring_view marker : kGameMarkers) {
    if (url.find(marker) != std::wstring_view::npos) return true;
  }
  return false;
}

bool MayEnterGame(bool isTopFrame, std::wstring_view frameDocument, std::wstring_view topDocument) {
  return isTopFrame || IsSameSite(frameDocument, topDocument);
}
