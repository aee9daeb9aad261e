#pragma once
// Skin art as the toolkit keeps it once decoded.

#include <windows.h>

#include <memory>

#include "base/scoped_handle.h"

namespace DuiLib {

// A 32-bit image with premultiplied alpha, ready for AlphaBlend.
struct SkinImage {
  velmora::GdiObject<HBITMAP> bitmap;  // a top-down DIB section
  SIZE size = {};
  // The image resampled to the size it was last drawn at, where that is not its own: a control
  // keeps its size from paint to paint, so each size is resampled once.
  mutable std::unique_ptr<SkinImage> resampled;
};

}  // namespace DuiLib
