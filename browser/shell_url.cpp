/*
 * Turns a page's URL into one that can be pasted into a command line. A first pass decodes UTF-16
 * and copies or percent-encodes each character; a second works on that result, where each "%"
 * begins an escape, and breaks up variable names. The second pass can lengthen the text, so the
 * length limit is tested after both.
 */
#include "browser/shell_url.h"

namespace {

// "%" is missing on purpose: it is kept only where StartsEscape finds two hex digits after it.
constexpr std::wstring_view kKeptPunctuation = L"-._~:/?#[]@!$&'()*+,;=";
constexpr std::wstring_view kUnreservedPunctuation = L"-._~";

bool IsAsciiAlphanumeric(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

bool IsKept(char32_t c) {
  return IsAsciiAlphanumeric(c) ||
         (c < 0x80 && kKeptPunctuation.find(static_cast<wchar_t>(c)) != std::wstring_view::npos);
}

// What stands for itself in any part of a URL, escaped or not.
bool IsUnreserved(wchar_t c) {
  return IsAsciiAlphanumeric(c) || kUnreservedPunctuation.find(c) != std::wstring_view::npos;
}

bool IsHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool StartsEscape(std::wstring_view url, size_t at) {
  return at + 2 < url.size() && url[at] == L'%' && IsHexDigit(url[at + 1]) &&
         IsHexDigit(url[at + 2]);
}

void AppendEscapedByte(std::wstring& out, unsigned byte) {
  constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  out += L'%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// Lead byte first, then six bits per continuation byte: U+00E9 becomes %C3%A9, and a bare "%"
// becomes %25.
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

velmora::Failure NotText() { return {L"it is not valid UTF-16"}; }

// Every "%" of the result starts an escape, so the text between two of them is an escape's two
// digits and what follows them. Where that names a variable, the first letter after the digits is
// escaped as well, which ends the name at the digits.
bool KeepVariablesOut(std::wstring& url, const IsEnvironmentVariable& isVariable) {
  for (size_t at = url.find(L'%'); at != std::wstring::npos;) {
    const size_t next = url.find(L'%', at + 1);
    // The last "%" has no partner to enclose a name with.
    if (next == std::wstring::npos) return true;
    const std::wstring_view enclosed = std::wstring_view(url).substr(at + 1, next - at - 1);
    if (!isVariable(enclosed)) {
      // The closing "%" may open the next pair, so the search resumes on it, not after it.
      at = next;
      continue;
    }
    // Only an unreserved character means the same escaped; escaping a delimiter such as "/" could
    // change the address. With fewer than three characters there is nothing after the digits to
    // escape.
    if (enclosed.size() < 3 || !IsUnreserved(enclosed[2])) return false;
    std::wstring escaped;
    AppendEscapedByte(escaped, enclosed[2]);
    url.replace(at + 3, 1, escaped);  // `at` is looked at again, now with two digits enclosed
  }
  return true;
}

}  // namespace

velmora::Result<std::wstring> ShellSafeUrl(std::wstring_view url,
                                           const IsEnvironmentVariable& isVariable) {
  std::wstring out;
  out.reserve(url.size());
  for (size_t i = 0; i < url.size(); ++i) {
    char32_t c = url[i];
    if (IsHighSurrogate(url[i])) {
      if (i + 1 == url.size() || !IsLowSurrogate(url[i + 1])) return NotText();
      // Joins the pair and steps past its low half: D83D DE00 gives 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (url[++i] - 0xDC00);
    } else if (IsLowSurrogate(url[i])) {
      return NotText();
    }
    // Only the "%" of an existing escape is copied here; its digits follow as ordinary kept
    // characters.
    if (IsKept(c) || StartsEscape(url, i)) {
      out += static_cast<wchar_t>(c);
    } else {
      AppendEscapedUtf8(out, c);
    }
    // Bounds the work on a huge URL; the oversized result is refused below.
    if (out.size() > kMaxShellUrlLength) break;
  }
  // Skipped when already too long, so that length is the reason reported.
  if (out.size() <= kMaxShellUrlLength && !KeepVariablesOut(out, isVariable)) {
    return velmora::Failure{L"an environment variable's name in it cannot be escaped"};
  }
  if (out.size() > kMaxShellUrlLength) {
    return velmora::Failure{L"it is longer than the " + std::to_wstring(kMaxShellUrlLength) +
                            L" characters the shell takes"};
  }
  return out;
}
