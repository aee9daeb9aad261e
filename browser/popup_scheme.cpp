#include "popup_scheme.h"

#include <algorithm>

#include "browser/ascii_text.h"

namespace {

constexpr std::wstring_view kOpenableSchemes[] = {L"http", L"https", L"mailto"};

constexpr bool IsSchemeChar(wchar_t c) {
  return IsAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}

// The scheme of an absolute URL: a letter, then letters, digits, "+", "-" or ".", up to the first
// ":". Empty when the URL does not start that way.
std::wstring_view ParseScheme(std::wstring_view url) {
  const size_t colon = url.find(L':');
  if (colon == std::wstring_view::npos || colon == 0 || !IsAsciiLetter(url[0])) return {};
  const std::wstring_view scheme = url.substr(0, colon);
  return std::all_of(scheme.begin(), scheme.end(), IsSchemeChar) ? scheme : std::wstring_view{};
}

}  // namespace

bool IsShellOpenablePopupUrl(std::wstring_view url) noexcept {
  const std::wstring_view scheme = ParseScheme(url);
  if (scheme.empty()) return false;
  return std::any_of(
      std::begin(kOpenableSchemes), std::end(kOpenableSchemes),
      [scheme](std::wstring_view allowed) { return EqualsIgnoringAsciiCase(scheme, allowed); });
}
