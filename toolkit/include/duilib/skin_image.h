#pragma once
// Skin art as the toolkit keeps it once decoded.

#include <windows.h>

#include "base/scoped_handle.h"

namespace DuiLib {

// A 32-bit image with premultiplied alpha, ready for AlphaBlend.
struct SkinImage {
  velmora::GdiObject<HBITMAP> bitmap;
  SIZE size = {};
};

}  // namespace DuiLib
