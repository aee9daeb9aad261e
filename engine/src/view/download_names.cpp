/*
 * Turns a name suggested from outside into one Windows accepts as a file name, and answers
 * questions about such names. SafeDownloadName replaces characters first, trims next, then
 * shortens, and looks for empty and device names last, because the earlier steps can produce them.
 * The functions are independent of each other and keep no state; the extension lists compare in
 * lower case.
 */
#include "view/download_names.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace engine {

namespace {

constexpr std::wstring_view kRefused = L"<>:\"/\\|?*";

// Marks that turn the text's direction, by which "photo\u202Egpj.exe" shows as "photoexe.jpg".
bool TurnsDirection(wchar_t c) {
  return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Windows' extensions of programs, scripts and what opens them.
constexpr std::wstring_view kRunsCode[] = {L"exe", L"msi", L"bat", L"cmd", L"com",
                                           L"scr", L"pif", L"ps1", L"vbs", L"js",
                                           L"jse", L"wsf", L"hta", L"lnk", L"reg"};

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// The index of the extension's dot, or the name's size when there is none, so that substr from it
// is then empty. A leading dot belongs to the stem: ".profile" has no extension here.
size_t ExtensionStart(const std::wstring& name) {
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos || dot == 0 ? name.size() : dot;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices, with any extension.
bool IsDeviceName(const std::wstring& name) {
  // Cut at the first dot, not the last: "con.tar.gz" gives "con".
  const std::wstring stem = Lower(name.substr(0, name.find(L'.')));
  if (stem == L"con" || stem == L"prn" || stem == L"aux" || stem == L"nul") return true;
  return stem.size() == 4 && (stem.starts_with(L"com") || stem.starts_with(L"lpt")) &&
         stem[3] >= L'1' && stem[3] <= L'9';
}

void TrimEnd(std::wstring& name) {
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
}

}  // namespace

std::wstring SafeDownloadName(const std::wstring& suggested) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
  // text.
  std::wstring name = suggested.substr(suggested.find_last_of(L"/\\") + 1);
  for (wchar_t& c : name) {
    if (c < L' ' || c == 0x7F || TurnsDirection(c) || kRefused.find(c) != std::wstring_view::npos)
      c = L'_';
  }
  TrimEnd(name);
  // An empty name makes find_first_not_of return npos; min turns that into a valid count of 0.
  name.erase(0, std::min(name.find_first_not_of(L' '), name.size()));
  if (name.size() > kMaxDownloadNameChars) {
    // Cut the stem, not the extension, which says what the file is.
    const std::wstring extension = name.substr(ExtensionStart(name)).substr(0, 16);
    // The extension holds at most 16 characters with its dot, so the stem keeps at least 104. A
    // 200-character stem with ".txt" is cut to 116. The cut can leave a dot or space at the end,
    // hence the second trim.
    name = name.substr(0, kMaxDownloadNameChars - extension.size()) + extension;
    TrimEnd(name);
  }
  if (name.empty() || name == L"." || name == L"..") return L"download";
  if (IsDeviceName(name)) name.insert(0, 1, L'_');
  return name;
}

// Looks for the dot itself instead of using ExtensionStart, so that a bare ".exe" counts as a
// program too.
bool RunsCodeWhenOpened(const std::wstring& name) {
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return false;
  const std::wstring extension = Lower(name.substr(dot + 1));
  return std::find(std::begin(kRunsCode), std::end(kRunsCode), extension) != std::end(kRunsCode);
}

// The number goes before the last extension: "a.tar.gz" with 2 gives "a.tar (2).gz".
std::wstring NumberedName(const std::wstring& name, int number) {
  const size_t extension = ExtensionStart(name);
  return name.substr(0, extension) + L" (" + std::to_wstring(number) + L")" +
         name.substr(extension);
}

bool IsDownloadGuid(const std::string& guid) {
  return !guid.empty() && guid.size() <= 64 && std::all_of(guid.begin(), guid.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
  });
}

}  // namespace engine
