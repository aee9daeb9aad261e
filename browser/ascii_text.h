#pragma once

#include <algorithm>
#include <string_view>

// Letters and case as URL schemes and hosts have them: ASCII only, the same in every locale (the C
// library's towlower is not). Pure.

[[nodiscard]] constexpr bool IsAsciiLetter(wchar_t c) noexcept {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

[[nodiscard]] constexpr wchar_t AsciiLower(wchar_t c) noexcept {
  return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c;
}

[[nodiscard]] constexpr bool EqualsIgnoringAsciiCase(std::wstring_view a,
                                                     std::wstring_view b) noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}
