/*
 * Puts together the plain-text notices for a missing, stopped or failed browser: the caller's
 * problem sentence comes first, then a blank line and what the user can do about it.
 */
#include "view/browser_notice.h"

namespace engine {

std::wstring MissingBrowserNotice(const std::wstring& problem, bool under_wine,
                                  const std::vector<std::wstring>& searched) {
  std::wstring notice = problem + L"\r\n\r\n";
  // With no places to name, the heading goes too. Otherwise each place gets an indented line, and
  // a blank line parts the list from the advice.
  if (!searched.empty()) {
    notice += L"Velmora looked in:";
    for (const auto& place : searched) notice += L"\r\n    " + place;
    notice += L"\r\n\r\n";
  }
  notice +=
      L"Velmora shows the game with a web browser that is already installed: Google Chrome, "
      L"Microsoft Edge or Chromium.\r\n\r\n";
  // Under Wine the browser to install is the host system's, not a Windows program.
  notice += under_wine
                ? L"Under Wine, install Chromium on the host system (for example with "
                  L"\"apt install chromium\") and start Velmora again."
                : L"Install one of them (Microsoft Edge comes with Windows 10 and 11) and start "
                  L"Velmora again.";
  notice +=
      L"\r\n\r\nTo use a browser in another place, set the environment variable VELMORA_BROWSER "
      L"to the full path of its program file.";
  return notice;
}

std::wstring StoppedBrowserNotice(const std::wstring& problem) {
  return problem +
         L"\r\n\r\nClick Restart, or anywhere here, to start it again; the game comes back at the "
         L"page it showed.";
}

std::wstring FailedStartNotice(const std::wstring& problem) {
  return problem + L"\r\n\r\nClick Try again, or anywhere here, to start the web browser again.";
}

}  // namespace engine
