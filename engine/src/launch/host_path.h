// Paths between Windows and the Unix host under Wine. The pure forms use
// Wine's standard Z: drive for the host's root; the Wine-aware forms ask Wine
// itself and fall back to the pure ones.
#ifndef VELMORA_ENGINE_LAUNCH_HOST_PATH_H_
#define VELMORA_ENGINE_LAUNCH_HOST_PATH_H_

#include <optional>
#include <string>

namespace engine {

// "/usr/bin/chromium" -> "Z:\usr\bin\chromium".
std::wstring HostPathOnZDrive(const std::wstring& host_path);
// "Z:\tmp\x" -> "/tmp/x"; null for paths on other drives.
std::optional<std::wstring> ZDrivePathOnHost(const std::wstring& dos_path);

bool RunningUnderWine();
// The host path of a Windows path (any drive Wine maps).
std::optional<std::wstring> ToHostPath(const std::wstring& dos_path);
// The Windows path of a host path.
std::wstring ToDosPath(const std::wstring& host_path);
// The path by which the browser, a host program under Wine, knows a file or
// folder of ours: the host's path under Wine, the path itself on Windows.
std::wstring BrowserSidePath(const std::wstring& dos_path);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_HOST_PATH_H_
