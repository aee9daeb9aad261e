/*
 * Runs the Windows open dialog and turns the buffer it fills into a list of full paths.
 * ShowFileChooser lends the dialog a zeroed buffer and passes it to SplitChosenFiles once the
 * dialog succeeds.
 */
#include "view/file_chooser.h"

#include <commdlg.h>

namespace engine {

namespace {

constexpr size_t kBufferChars = 32 * 1024;

}  // namespace

std::vector<std::wstring> SplitChosenFiles(const std::wstring& buffer) {
  std::vector<std::wstring> parts;
  for (size_t start = 0; start < buffer.size() && buffer[start] != L'\0';) {
    const size_t end = buffer.find(L'\0', start);
    // Without a closing NUL, end is npos and the count exceeds what is left, so substr takes the
    // rest.
    parts.push_back(buffer.substr(start, end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  // A single part is already a full path.
  if (parts.size() <= 1) return parts;
  std::wstring folder = parts.front();
  // A drive root such as "C:\" already ends in a backslash. Otherwise "C:\a", "x.txt", "y.txt"
  // becomes "C:\a\x.txt" and "C:\a\y.txt".
  if (!folder.ends_with(L'\\')) folder += L'\\';
  std::vector<std::wstring> files;
  for (size_t i = 1; i < parts.size(); ++i) files.push_back(folder + parts[i]);
  return files;
}

std::optional<std::vector<std::wstring>> ShowFileChooser(HWND owner, bool multiple) {
  std::wstring buffer(kBufferChars, L'\0');
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"All files\0*.*\0";
  // The leading NUL also tells the dialog to start with no file name filled in.
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                 OFN_HIDEREADONLY | (multiple ? OFN_ALLOWMULTISELECT : 0);
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return SplitChosenFiles(buffer);
}

}  // namespace engine
