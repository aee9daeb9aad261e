// URLs a page hands the client: the game marker, the popup scheme check and
// the shell's re-encoding. A re-encoded URL must stay one argument of the
// handler's command line, keep the verdicts on its marker and scheme, and be
// stable.
#include "browser/game_marker.h"
#include "browser/popup_scheme.h"
#include "browser/shell_url.h"
#include "devtools/command_line_split.h"
#include "fuzz_input.h"

#include <string>

namespace {

bool BreaksOrEndsAnArgument(wchar_t c) { return c <= L' ' || c == L'"' || c >= 0x7F; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring url = fuzz::Utf16Units(data, size);
  const bool marked = HasGameMarker(url);
  const bool openable = IsShellOpenablePopupUrl(url);

  const auto shell_url = ShellSafeUrl(url);
  if (!shell_url) return 0;
  FUZZ_CHECK(shell_url->size() <= kMaxShellUrlLength);
  for (const wchar_t c : *shell_url) FUZZ_CHECK(!BreaksOrEndsAnArgument(c));
  // As the shell pastes it into a handler's template such as `mail.exe "%1"`.
  const auto words = engine::SplitCommandLine(L"mail.exe \"" + *shell_url + L"\"");
  FUZZ_CHECK(words.size() == 2 && words[1] == *shell_url);
  FUZZ_CHECK(HasGameMarker(*shell_url) == marked);
  FUZZ_CHECK(IsShellOpenablePopupUrl(*shell_url) == openable);
  FUZZ_CHECK(ShellSafeUrl(*shell_url) == shell_url);
  return 0;
}
