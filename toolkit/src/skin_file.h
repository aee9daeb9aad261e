#pragma once
// Skin files on disk. Pure but for the file read; any thread.

#include <optional>
#include <string>

namespace DuiLib {

// The file's bytes; empty when it is missing, unreadable or too large to be a skin.
std::optional<std::string> ReadSkinFile(const std::wstring& path);
// The folder part of a path, with its trailing separator ("" for a bare name).
std::wstring FolderOf(const std::wstring& file);

}  // namespace DuiLib
