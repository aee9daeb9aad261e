#pragma once
// Skin art drawn at a size that is not its own (a 1x image at 150 %, a 2x image at 125 %, a
// caption image across a wider window) resampled with a good filter, where GDI's stretching
// would drop or double whole rows of pixels. Pure.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace DuiLib {

// `source`, `from.cx` x `from.cy` premultiplied 32-bit pixels in top-down rows, resampled to
// `to`: a tent filter a source pixel wide when drawing up (bilinear), and an output pixel wide
// when drawing down, so that each output pixel averages what it covers. Empty sizes give nothing.
std::vector<uint32_t> ResamplePixels(const uint32_t* source, SIZE from, SIZE to);

}  // namespace DuiLib
