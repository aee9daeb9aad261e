/*
 * Converts attribute text into numbers, sizes, rectangles, colours, booleans and alignment flags.
 * Lists are split at their separator and each part is parsed strictly, so one bad part, a blank or
 * a wrong number of parts makes the whole value fail. No parser trims, guesses or returns a
 * partial result.
 */
#include "skin_values.h"

#include <array>
#include <utility>
#include <vector>

namespace DuiLib::skin {
namespace {

// Empty parts are kept: "1,,2" gives three parts and empty text gives one. That is how stray
// separators reach the callers, which refuse an empty part.
std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
  std::vector<std::wstring_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::wstring_view::npos ? end : end - start));
    if (end == std::wstring_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::vector<int>> ParseLengths(std::wstring_view text, size_t count) {
  const auto parts = Split(text, L',');
  if (parts.size() != count) return std::nullopt;
  std::vector<int> values;
  for (const auto part : parts) {
    const auto value = ParseLength(part);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::optional<unsigned> HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseLength(std::wstring_view text) {
  // Five digits at most keeps the arithmetic far from overflow.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + (c - L'0');
  }
  // Five digits can still exceed the limit: "99999" is refused here, while "10000" passes and
  // "00042" gives 42.
  if (value > kMaxLength) return std::nullopt;
  return value;
}

std::optional<SIZE> ParseSize(std::wstring_view text) {
  const auto values = ParseLengths(text, 2);
  if (!values) return std::nullopt;
  return SIZE{(*values)[0], (*values)[1]};
}

std::optional<RECT> ParseRect(std::wstring_view text) {
  const auto values = ParseLengths(text, 4);
  if (!values) return std::nullopt;
  return RECT{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

std::optional<DWORD> ParseColor(std::wstring_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != L'#') return std::nullopt;
  DWORD value = 0;
  for (const wchar_t c : text.substr(1)) {
    const auto digit = HexDigit(c);
    if (!digit) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits, so "#80FF0000" ends as 0x80FF0000 with
    // its first two digits as alpha.
    value = (value << 4) | *digit;
  }
  // Six digits leave the top byte zero, which would mean fully transparent; "#102030" becomes
  // 0xFF102030.
  if (text.size() == 7) value |= 0xFF000000;
  return value;
}

std::optional<bool> ParseBool(std::wstring_view text) {
  if (text == L"true") return true;
  if (text == L"false") return false;
  return std::nullopt;
}

std::optional<UINT> ParseAlign(std::wstring_view text) {
  static constexpr std::array<std::pair<std::wstring_view, UINT>, 7> kWords = {{
      {L"left", DT_LEFT},
      {L"center", DT_CENTER},
      {L"right", DT_RIGHT},
      {L"top", DT_TOP},
      {L"vcenter", DT_VCENTER},
      {L"bottom", DT_BOTTOM},
      {L"singleline", DT_SINGLELINE},
  }};
  UINT flags = 0;
  for (const auto word : Split(text, L'|')) {
    // A separate marker is needed because DT_LEFT and DT_TOP are zero, so a known word may leave
    // flags unchanged.
    bool known = false;
    for (const auto& [name, flag] : kWords) {
      if (word == name) {
        flags |= flag;
        known = true;
      }
    }
    if (!known) return std::nullopt;
  }
  // GDI places text vertically only on a single line, so asking for that implies
  // one; text of several lines wraps at the control's edge.
  if (flags & (DT_VCENTER | DT_BOTTOM)) flags |= DT_SINGLELINE;
  // "center|vcenter" therefore gives a single centred line without wrapping, while "left" alone
  // gives wrapping text.
  if (!(flags & DT_SINGLELINE)) flags |= DT_WORDBREAK;
  return flags;
}

}  // namespace DuiLib::skin
