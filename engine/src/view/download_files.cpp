/*
 * Moves finished downloads from their staged path to a name of their own, deletes those not kept
 * and points Explorer at a saved file. KeepDownload either moves the staged file or hands it to
 * DiscardDownload, so callers have no cleanup to do after a failure. No state is kept between
 * calls.
 */
#include "view/download_files.h"

#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include "view/download_names.h"

namespace engine {

std::optional<std::wstring> DownloadsFolder() {
  PWSTR path = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_CREATE, nullptr, &path))) {
    // The shell wants this buffer freed after a failure too, and CoTaskMemFree does nothing on
    // null.
    CoTaskMemFree(path);
    return std::nullopt;
  }
  std::wstring folder = path;
  CoTaskMemFree(path);
  return folder;
}

std::optional<std::wstring> KeepDownload(const std::wstring& staged, const std::wstring& folder,
                                         const std::wstring& name) {
  // Zero tries the plain name, then "a (1).txt" up to "a (100).txt". Only a taken name moves on to
  // the next number; another error ends the loop, since a new name would not cure it.
  for (int number = 0; number <= kMaxNumberedNames; ++number) {
    const std::wstring target = folder + L"\\" + (number == 0 ? name : NumberedName(name, number));
    // Without MOVEFILE_REPLACE_EXISTING, a name taken meanwhile fails rather than being replaced.
    if (MoveFileExW(staged.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED)) return target;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
  }
  DiscardDownload(staged);
  return std::nullopt;
}

void DiscardDownload(const std::wstring& staged) {
  DeleteFileW(staged.c_str());
  DeleteFileW((staged + L".crdownload").c_str());
}

std::wstring OpenFolderArguments(const std::wstring& file) { return L"/select,\"" + file + L"\""; }

void OpenFolderOf(const std::wstring& file) {
  ShellExecuteW(nullptr, L"open", L"explorer.exe", OpenFolderArguments(file).c_str(), nullptr,
                SW_SHOWNORMAL);
}

}  // namespace engine
