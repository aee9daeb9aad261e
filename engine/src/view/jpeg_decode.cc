#include "view/jpeg_decode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <string>
#include <string_view>

#include <jpeglib.h>

namespace engine {

namespace {

// Larger than any screen; keeps a hostile header from asking for gigabytes.
constexpr JDIMENSION kMaxSide = 16384;
constexpr int kRowsPerRead = 16;

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the decode, which gives up on the frame.
struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnFatalError(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  trap->manager.format_message(info, trap->message);
  std::longjmp(trap->jump, 1);
}

// Warnings (a premature end of data, a corrupt segment) are counted, not
// printed; the decode refuses the frame afterwards.
void OnMessage(j_common_ptr info, int level) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  if (level >= 0) return;
  if (trap->manager.num_warnings++ == 0) trap->manager.format_message(info, trap->message);
}

// Kept apart from DecodeJpeg so that no object with a destructor lives in the
// frame that longjmp leaves.
bool Decompress(jpeg_decompress_struct& info, ErrorTrap& trap, std::span<const uint8_t> jpeg,
                Bitmap& into) {
  if (setjmp(trap.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  if (info.image_width > kMaxSide || info.image_height > kMaxSide) {
    std::snprintf(trap.message, sizeof(trap.message), "%ux%u is larger than a frame can be",
                  info.image_width, info.image_height);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  into.width = static_cast<int>(info.output_width);
  into.height = static_cast<int>(info.output_height);
  into.pixels.resize(static_cast<size_t>(info.output_width) * info.output_height);
  JSAMPROW rows[kRowsPerRead];
  while (info.output_scanline < info.output_height) {
    const JDIMENSION first = info.output_scanline;
    const JDIMENSION count = std::min<JDIMENSION>(kRowsPerRead, info.output_height - first);
    for (JDIMENSION i = 0; i < count; ++i) {
      rows[i] = reinterpret_cast<JSAMPROW>(&into.pixels[(first + i) * info.output_width]);
    }
    jpeg_read_scanlines(&info, rows, count);
  }
  jpeg_finish_decompress(&info);
  return trap.manager.num_warnings == 0;
}

}  // namespace

bool IsWholeJpeg(std::span<const uint8_t> jpeg) {
  return jpeg.size() >= 4 && jpeg[0] == 0xff && jpeg[1] == 0xd8 && jpeg[jpeg.size() - 2] == 0xff &&
         jpeg.back() == 0xd9;
}

velmora::Result<void> DecodeJpeg(std::span<const uint8_t> jpeg, Bitmap& into) {
  jpeg_decompress_struct info = {};
  ErrorTrap trap = {};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = OnFatalError;
  trap.manager.emit_message = OnMessage;
  const bool whole = IsWholeJpeg(jpeg);
  const bool decoded = whole && Decompress(info, trap, jpeg, into);
  jpeg_destroy_decompress(&info);
  if (decoded) return {};
  if (!whole) return velmora::Failure{kNotAWholeJpeg};
  // libjpeg's messages are ASCII.
  const std::string_view message = trap.message;
  return velmora::Failure{std::wstring(message.begin(), message.end())};
}

}  // namespace engine
