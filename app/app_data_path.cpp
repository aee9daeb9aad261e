/*
 * Settles the roaming application-data path and makes its folder level by level. The shell is
 * asked first and the environment second, and the result goes into the caller's string, so that
 * later calls return at once without a query or a creation. The tree walk reaches the disk through
 * the ops object, and a recording one can take its place.
 */
#include "app/app_data_path.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace {

class FileSystemOps final : public DirectoryOps {
 public:
  bool Exists(const wchar_t* path) const override { return PathFileExistsW(path) != FALSE; }
  bool Create(const wchar_t* path) const override {
    return CreateDirectoryW(path, nullptr) != FALSE;
  }
};

std::optional<std::wstring> EnvironmentVariable(const wchar_t* name) {
  // Without a buffer the call counts the terminating null, with one it does not: for C:\x, size is
  // 5 and length 4.
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return value;
}

std::wstring RoamingFolder(RoamingFolderQuery query) {
  if (std::optional<std::wstring> folder = query()) return *folder;
  return EnvironmentVariable(L"APPDATA").value_or(std::wstring{});
}

}  // namespace

const DirectoryOps& FileSystemDirectoryOps() {
  static const FileSystemOps ops;
  return ops;
}

bool CreateDirectoryTree(const wchar_t* path, const DirectoryOps& ops) {
  if (path == nullptr) return false;
  const std::wstring whole = path;
  for (size_t slash = whole.find(L'\\'); slash != std::wstring::npos;
       slash = whole.find(L'\\', slash + 1)) {
    // The backslash stays on: a bare C: would mean the current folder of that drive, not its root.
    const std::wstring prefix = whole.substr(0, slash + 1);
    if (!ops.Exists(prefix.c_str()) && !ops.Create(prefix.c_str())) return false;
  }
  return ops.Exists(whole.c_str()) || ops.Create(whole.c_str());
}

std::optional<std::wstring> QueryShellRoamingFolder() {
  wchar_t buffer[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, FALSE)) return std::nullopt;
  return std::wstring(buffer);
}

std::wstring GetAppDataPath(std::wstring& remembered, RoamingFolderQuery query) {
  if (!remembered.empty()) return remembered;
  remembered = RoamingFolder(query);
  // An empty path stays empty, so the next call asks again.
  if (!remembered.empty() && remembered.back() != L'\\') remembered += L'\\';
  // The engine gets the path even when the folder could not be made; it reports nothing either.
  (void)CreateDirectoryTree(remembered.c_str());
  return remembered;
}

std::wstring GetAppDataPath() {
  static std::wstring remembered;
  return GetAppDataPath(remembered, QueryShellRoamingFolder);
}
