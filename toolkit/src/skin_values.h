#pragma once
// Parsers for the value kinds of the skin format. Each returns nothing for text
// that is not exactly a value of its kind, so the builder can name the attribute.

#include <windows.h>

#include <optional>
#include <string_view>

namespace DuiLib::skin {

inline constexpr int kMaxLength = 10000;

// A whole number in 0..kMaxLength.
std::optional<int> ParseLength(std::wstring_view text);
// "w,h".
std::optional<SIZE> ParseSize(std::wstring_view text);
// "l,t,r,b".
std::optional<RECT> ParseRect(std::wstring_view text);
// "#RRGGBB" (opaque) or "#AARRGGBB", as 0xAARRGGBB.
std::optional<DWORD> ParseColor(std::wstring_view text);
std::optional<bool> ParseBool(std::wstring_view text);
// "|"-separated alignment words, as DrawText flags.
std::optional<UINT> ParseAlign(std::wstring_view text);

}  // namespace DuiLib::skin
