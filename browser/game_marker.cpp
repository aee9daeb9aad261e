#include "game_marker.h"

namespace {
constexpr std::wstring_view kGameMarkers[] = {L"client=2", L"client=3"};
}  // namespace

bool HasGameMarker(std::wstring_view url) noexcept {
  for (std::wstring_view marker : kGameMarkers) {
    if (url.find(marker) != std::wstring_view::npos) return true;
  }
  return false;
}
