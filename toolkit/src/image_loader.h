#pragma once
// Decodes image files (PNG, JPEG, BMP, anything WIC reads) for the skin.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "duilib/skin_image.h"

namespace DuiLib {

// The image as a premultiplied 32-bit DIB, or null when the file is missing,
// unreadable or absurdly large.
std::unique_ptr<SkinImage> LoadImageFile(const std::wstring& path);

// An empty image of that size (a top-down 32-bit DIB section) and where its pixels are; null
// when GDI has no room for it.
std::unique_ptr<SkinImage> NewSkinImage(SIZE size, void** bits);

// The files that may hold the skin's image `name` at `dpi`, best first. Above 96 DPI the
// double-size variant ("btn@2x.png" for "btn.png") comes first: drawn down to 125 or 150 %, or
// at 200 % as it is, it is sharper than the image drawn up.
std::vector<std::wstring> ImageFilesFor(const std::wstring& name, UINT dpi);

}  // namespace DuiLib
