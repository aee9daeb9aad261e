#pragma once
// Decodes image files (PNG, JPEG, BMP, anything WIC reads) for the skin.

#include <memory>
#include <string>

#include "duilib/skin_image.h"

namespace DuiLib {

// The image as a premultiplied 32-bit DIB, or null when the file is missing,
// unreadable or absurdly large.
std::unique_ptr<SkinImage> LoadImageFile(const std::wstring& path);

}  // namespace DuiLib
