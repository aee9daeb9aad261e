#include "browser/shell_url.h"

namespace {

constexpr std::wstring_view kKeptPunctuation = L"-._~:/?#[]@!$&'()*+,;=%";

bool IsKept(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         (c < 0x80 && kKeptPunctuation.find(static_cast<wchar_t>(c)) != std::wstring_view::npos);
}

void AppendEscapedByte(std::wstring& out, unsigned byte) {
  constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  out += L'%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

void AppendEscapedUtf8(std::wstring& out, char32_t c) {
  if (c < 0x80) {
    AppendEscapedByte(out, c);
  } else if (c < 0x800) {
    AppendEscapedByte(out, 0xC0 | (c >> 6));
    AppendEscapedByte(out, 0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    AppendEscapedByte(out, 0xE0 | (c >> 12));
    AppendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
    AppendEscapedByte(out, 0x80 | (c & 0x3F));
  } else {
    AppendEscapedByte(out, 0xF0 | (c >> 18));
    AppendEscapedByte(out, 0x80 | ((c >> 12) & 0x3F));
    AppendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
    AppendEscapedByte(out, 0x80 | (c & 0x3F));
  }
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::optional<std::wstring> ShellSafeUrl(std::wstring_view url) {
  std::wstring out;
  out.reserve(url.size());
  for (size_t i = 0; i < url.size(); ++i) {
    char32_t c = url[i];
    if (IsHighSurrogate(url[i])) {
      if (i + 1 == url.size() || !IsLowSurrogate(url[i + 1])) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (url[++i] - 0xDC00);
    } else if (IsLowSurrogate(url[i])) {
      return std::nullopt;
    }
    if (IsKept(c)) {
      out += static_cast<wchar_t>(c);
    } else {
      AppendEscapedUtf8(out, c);
    }
    if (out.size() > kMaxShellUrlLength) return std::nullopt;
  }
  return out;
}
