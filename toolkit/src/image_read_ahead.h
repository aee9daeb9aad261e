#pragma once
// A skin image read ahead for the window that will draw it: the file that a
// window at a given DPI draws for the image's name (ImageFilesFor), decoded
// into the read-ahead store. Any thread.

#include <windows.h>

#include <memory>
#include <string>

#include "duilib/skin_image.h"

namespace DuiLib::read_ahead {

// Whether the store holds a file that a window at `dpi` may draw for `name` in `folder`.
bool HasImageFor(const std::wstring& folder, const std::wstring& name, UINT dpi);

// Decodes into the store the file that a window at `dpi` draws for `name` in `folder` (the
// first of ImageFilesFor that decodes), unless the store holds one of them already. `decodedName`,
// when given, is `name` itself, decoded by the caller, so that no file is decoded twice.
void ReadImageAhead(const std::wstring& folder, const std::wstring& name, UINT dpi,
                    std::unique_ptr<SkinImage> decodedName = nullptr);

}  // namespace DuiLib::read_ahead
