/*
 * Loads a whole skin file into memory under a size limit, and cuts the folder part out of a path.
 */
#include "skin_file.h"

#include <windows.h>

#include "base/scoped_handle.h"

namespace DuiLib {
namespace {

// Skins are a few kilobytes; anything past this is not a skin.
constexpr DWORD kMaxSkinBytes = 4 * 1024 * 1024;

}  // namespace

std::optional<std::string> ReadSkinFile(const std::wstring& path) {
  const velmora::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                 nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size;
  // Checked before the buffer is allocated; exactly 4 MiB still passes.
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxSkinBytes) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // An empty file skips the read and returns an empty string, which is not the same as nullopt. A
  // short read counts as failure.
  if (!bytes.empty() &&
      (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
       read != bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

std::wstring FolderOf(const std::wstring& file) {
  // Either separator counts: "a\b/c.xml" gives "a\b/", ready to have a file name appended.
  const size_t slash = file.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1);
}

}  // namespace DuiLib
