// URLs a page hands the client: the game marker, the site, the popup scheme check and
// the shell's re-encoding. A re-encoded URL must stay one argument of the
// handler's command line, keep the verdicts on its marker and scheme, and be
// stable.
#include "browser/game_marker.h"
#include "browser/popup_scheme.h"
#include "browser/shell_url.h"
#include "browser/site.h"
#include "devtools/command_line_split.h"
#include "fuzz_input.h"

#include <cwctype>
#include <string>
#include <string_view>

namespace {

bool BreaksOrEndsAnArgument(wchar_t c) { return c <= L' ' || c == L'"' || c >= 0x7F; }

// A few variables, one of them all hex digits, as the shell would look them up.
bool IsVariable(std::wstring_view name) {
  return name == L"EDITOR" || name == L"DB" || name == L"PATH";
}

// The shell expands `%NAME%`; every "%" it gets starts an escape, and no two enclose a variable.
bool ExpandsNothing(const std::wstring& url) {
  for (size_t at = url.find(L'%'); at != std::wstring::npos; at = url.find(L'%', at + 1)) {
    if (at + 2 >= url.size() || !iswxdigit(url[at + 1]) || !iswxdigit(url[at + 2])) return false;
    const size_t next = url.find(L'%', at + 1);
    if (next != std::wstring::npos &&
        IsVariable(std::wstring_view(url).substr(at + 1, next - at - 1)))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring url = fuzz::Utf16Units(data, size);
  const bool marked = HasGameMarker(url);
  // A site is a scheme and a host, and an address is of its own site whenever it has one.
  const auto site = SiteOf(url);
  FUZZ_CHECK(!site || site->find(L"://") != std::wstring::npos);
  FUZZ_CHECK(IsSameSite(url, url) == site.has_value());
  const bool openable = IsShellOpenablePopupUrl(url);

  auto shell_url = ShellSafeUrl(url, IsVariable);
  if (!shell_url) return 0;
  FUZZ_CHECK(shell_url->size() <= kMaxShellUrlLength);
  for (const wchar_t c : *shell_url) FUZZ_CHECK(!BreaksOrEndsAnArgument(c));
  FUZZ_CHECK(ExpandsNothing(*shell_url));
  // As the shell pastes it into a handler's template such as `mail.exe "%1"`.
  const auto words = engine::SplitCommandLine(L"mail.exe \"" + *shell_url + L"\"");
  FUZZ_CHECK(words.size() == 2 && words[1] == *shell_url);
  FUZZ_CHECK(HasGameMarker(*shell_url) == marked);
  FUZZ_CHECK(IsShellOpenablePopupUrl(*shell_url) == openable);
  auto again = ShellSafeUrl(*shell_url, IsVariable);
  FUZZ_CHECK(again && *again == *shell_url);
  return 0;
}
