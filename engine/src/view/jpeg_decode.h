// One screencast JPEG to pixels with libjpeg-turbo. Any thread; no state.
#ifndef VELMORA_ENGINE_VIEW_JPEG_DECODE_H_
#define VELMORA_ENGINE_VIEW_JPEG_DECODE_H_

#include <cstdint>
#include <span>
#include "base/result.h"
#include "view/view_surface.h"

namespace engine {

// Starts and ends as a JPEG does: a frame cut short fails this without a
// decode. Pure.
[[nodiscard]] bool IsWholeJpeg(std::span<const uint8_t> jpeg);
inline constexpr wchar_t kNotAWholeJpeg[] = L"not a whole JPEG (cut short?)";

// Decodes `jpeg` into `into` as 32-bit BGRX rows, reusing its pixels when the
// size is unchanged. Fails, saying why, for data that is not a whole, readable
// JPEG: a truncated or corrupt frame is refused rather than
// shown half grey. `into` is untouched when IsWholeJpeg fails, and left
// unspecified when the data goes wrong later.
velmora::Result<void> DecodeJpeg(std::span<const uint8_t> jpeg, Bitmap& into);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_JPEG_DECODE_H_
