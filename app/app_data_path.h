#pragma once

#include <optional>
#include <string>

// The engine's cache folder: the user's roaming application-data folder itself, with a trailing
// backslash, created when it is missing. Main thread only; called once per browser process before
// the engine starts.

// How the tree is built, so that tests can watch the order of the calls and make one fail.
class DirectoryOps {
 public:
  virtual ~DirectoryOps() = default;
  [[nodiscard]] virtual bool Exists(const wchar_t* path) const = 0;
  [[nodiscard]] virtual bool Create(const wchar_t* path) const = 0;
};

// PathFileExistsW and CreateDirectoryW with default security.
const DirectoryOps& FileSystemDirectoryOps();

// Creates every missing directory along `path`, one prefix per backslash and then the whole path;
// only the backslash separates components. Stops at the first creation that fails. True when the
// whole path exists at the end; false for a null path, without touching the file system.
[[nodiscard]] bool CreateDirectoryTree(const wchar_t* path,
                                       const DirectoryOps& ops = FileSystemDirectoryOps());

// The shell's answer for the roaming application-data folder, or nothing when the query fails.
using RoamingFolderQuery = std::optional<std::wstring> (*)();
std::optional<std::wstring> QueryShellRoamingFolder();

// Determines `remembered` on the first call that finds it empty: the shell's answer, else the
// APPDATA environment variable, else empty; a non-empty path gets one trailing backslash unless it
// has one, and its folder is created. Returns a copy of `remembered`.
std::wstring GetAppDataPath(std::wstring& remembered, RoamingFolderQuery query);

// The process-wide remembered path, from the shell.
std::wstring GetAppDataPath();
