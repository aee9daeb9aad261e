// Downloads on disk: the player's Downloads folder, where the browser writes
// each download under its guid, and from where a finished one takes its own
// name. Any thread; each call is a few file-system calls.
#ifndef VELMORA_ENGINE_VIEW_DOWNLOAD_FILES_H_
#define VELMORA_ENGINE_VIEW_DOWNLOAD_FILES_H_

#include <optional>
#include <string>

namespace engine {

// FOLDERID_Downloads, made when missing; null when Windows has none.
std::optional<std::wstring> DownloadsFolder();

// Gives the finished `staged` file in `folder` the name `name`, or the first
// "name (n)" not taken: an existing file is never replaced. The path it got;
// null when it could not be kept, and then `staged` is gone.
inline constexpr int kMaxNumberedNames = 100;
std::optional<std::wstring> KeepDownload(const std::wstring& staged, const std::wstring& folder,
                                         const std::wstring& name);
// Removes what the browser wrote for a download: the file, or its part.
void DiscardDownload(const std::wstring& staged);

// Explorer's arguments that open a file's folder with the file selected. Pure.
std::wstring OpenFolderArguments(const std::wstring& file);
// Opens `file`'s folder for the player; the file itself is never opened.
void OpenFolderOf(const std::wstring& file);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_DOWNLOAD_FILES_H_
