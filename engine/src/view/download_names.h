// What a download is called in the player's Downloads folder. The name comes
// from the server or the page, so it is made safe for a Windows folder before
// anything else sees it. Pure.
#ifndef VELMORA_ENGINE_VIEW_DOWNLOAD_NAMES_H_
#define VELMORA_ENGINE_VIEW_DOWNLOAD_NAMES_H_

#include <string>

namespace engine {

// The last part of `suggested` with every character Windows refuses in a
// name (and every control or direction mark) as "_", without the dots and spaces
// Windows drops from the end, never a device name (CON, NUL, COM1, ...) and
// never longer than kMaxDownloadNameChars; "download" when nothing is left.
inline constexpr size_t kMaxDownloadNameChars = 120;
std::wstring SafeDownloadName(const std::wstring& suggested);

// Files that run code when opened (programs, scripts, shortcuts, registry
// files), which are kept only once the player says so.
bool RunsCodeWhenOpened(const std::wstring& name);

// The name to try after `number` names were taken: "report.txt" -> "report (2).txt".
std::wstring NumberedName(const std::wstring& name, int number);

// The browser names a download in progress by a guid: only such a name is
// joined to a folder's path.
bool IsDownloadGuid(const std::string& guid);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_DOWNLOAD_NAMES_H_
