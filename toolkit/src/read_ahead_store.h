#pragma once
// What CSkinReadAhead has read, by full path, until a window takes it. Any
// thread: the read-ahead thread puts, the main thread takes.

#include <memory>
#include <optional>
#include <string>

#include "duilib/skin_image.h"

namespace DuiLib::read_ahead {

void PutSkin(const std::wstring& path, std::string bytes);
std::optional<std::string> TakeSkin(const std::wstring& path);

void PutImage(const std::wstring& path, std::unique_ptr<SkinImage> image);
// Null when the image was not read ahead (or could not be read).
std::unique_ptr<SkinImage> TakeImage(const std::wstring& path);
bool HasImage(const std::wstring& path);

}  // namespace DuiLib::read_ahead
