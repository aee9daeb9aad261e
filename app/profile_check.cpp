/*
 * Tries the profile folder by really writing to it and turns the first failure into a text for the
 * player. The folder is made if need be, then a 64 KB file is written and flushed in it. The
 * Windows error code is handed up as a plain DWORD, and the message sorts it into a full disk, a
 * refused write or the rest, where the number is shown.
 */
#include "app/profile_check.h"

#include <vector>

#include "app/app_data_path.h"
#include "base/scoped_handle.h"

namespace {

constexpr wchar_t kProbeName[] = L"velmora-write-probe.tmp";
// Enough to need fresh blocks on the disk, so that a full disk refuses it.
constexpr DWORD kProbeBytes = 64 * 1024;

DWORD WriteProbe(const std::wstring& path) {
  // Deleted on close whatever happens below.
  const velmora::UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file) return GetLastError();
  const std::vector<char> bytes(kProbeBytes, '\0');
  DWORD written = 0;
  // The error is read before the handle's destructor closes the file, so closing cannot change it.
  if (!WriteFile(file.get(), bytes.data(), kProbeBytes, &written, nullptr)) return GetLastError();
  // A short write that reports success sets no error, so a code is chosen for it here.
  if (written != kProbeBytes) return ERROR_DISK_FULL;
  if (!FlushFileBuffers(file.get())) return GetLastError();
  return ERROR_SUCCESS;
}

bool IsNoSpace(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

bool IsNoWriteAccess(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_SHARING_VIOLATION;
}

// The Windows error of the first step that fails, or ERROR_SUCCESS.
DWORD ProbeError(const std::wstring& folder) {
  // Cleared so that a code left by earlier work is not taken for this failure.
  SetLastError(ERROR_SUCCESS);
  if (!CreateDirectoryTree(folder.c_str())) {
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? ERROR_PATH_NOT_FOUND : error;
  }
  std::wstring probe = folder;
  // Without the backslash, C:\p would give C:\pvelmora-write-probe.tmp, a file beside the folder.
  if (!probe.empty() && probe.back() != L'\\') probe += L'\\';
  return WriteProbe(probe + kProbeName);
}

}  // namespace

velmora::Result<void> ProbeProfileFolder(const std::wstring& folder) {
  const DWORD error = ProbeError(folder);
  if (error != ERROR_SUCCESS) return velmora::Failure{ProfileFolderMessage(folder, error)};
  return {};
}

std::wstring ProfileFolderMessage(const std::wstring& folder, DWORD error) {
  std::wstring message =
      L"Velmora cannot start: it keeps your game settings and sign-in in the folder\r\n" + folder +
      L"\r\n";
  if (IsNoSpace(error)) {
    message +=
        L"and the disk that holds it is full.\r\n\r\nFree some space on that disk and start "
        L"Velmora again.";
  } else if (IsNoWriteAccess(error)) {
    message +=
        L"and may not write there.\r\n\r\nGive your Windows account write access to that folder "
        L"(or ask whoever looks after this computer), then start Velmora again.";
  } else {
    message += L"and could not create or write it (Windows error " + std::to_wstring(error) +
               L").\r\n\r\nCheck that the folder can be made there (a file of the same name in "
               L"its path stands in the way), then start Velmora again.";
  }
  return message;
}
