/*
 * Copies a window's pixels into an Image and writes an Image out as a BMP file. CaptureClient
 * settles the area first, then blits from the window or the screen into a memory bitmap and copies
 * that into the result; a failure in the checked steps yields no image.
 */
#include "window_capture.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "gdi_handles.h"

namespace probe {

std::optional<Image> CaptureClient(HWND hwnd, CaptureSource source, std::optional<RECT> region) {
  RECT area{};
  if (!GetClientRect(hwnd, &area)) return std::nullopt;
  // Clips the region to the client area, so the image may be smaller than asked for; with no
  // overlap there is no image.
  if (region && !IntersectRect(&area, &area, &*region)) return std::nullopt;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return std::nullopt;

  POINT origin{area.left, area.top};
  HWND from = hwnd;
  // A null window selects the DC of the whole screen, so the origin must be turned into screen
  // coordinates to match.
  if (source == CaptureSource::kScreen) {
    ClientToScreen(hwnd, &origin);
    from = nullptr;
  }
  WindowDc windowDc(from);
  if (!windowDc.get()) return std::nullopt;
  DibCanvas canvas(windowDc.get(), width, height);
  if (!canvas.ok()) return std::nullopt;
  if (!BitBlt(canvas.dc(), 0, 0, width, height, windowDc.get(), origin.x, origin.y, SRCCOPY)) {
    return std::nullopt;
  }
  // GDI may batch drawing calls; the flush completes the blit before the bitmap's memory is read
  // directly.
  GdiFlush();
  Image image{width, height, {}};
  const unsigned* bits = canvas.Bits();
  image.pixels.assign(bits, bits + static_cast<size_t>(width) * height);
  return image;
}

bool WriteBmp(const Image& image, const std::filesystem::path& path) {
  // BMP rows are padded to a multiple of four bytes: a width of 75 gives 225, rounded up to 228.
  const std::uint32_t rowBytes = (image.width * 3 + 3) & ~3u;
  const std::uint32_t dataBytes = rowBytes * image.height;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + dataBytes;
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = image.width;
  info.biHeight = image.height;  // positive: bottom-up rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = dataBytes;

  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  // One buffer serves every row; its padding bytes are never written and stay zero.
  std::vector<char> row(rowBytes, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t rgb = image.At(x, y);
      row[x * 3 + 0] = static_cast<char>(rgb & 0xFF);
      row[x * 3 + 1] = static_cast<char>((rgb >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<char>((rgb >> 16) & 0xFF);
    }
    out.write(row.data(), row.size());
  }
  return static_cast<bool>(out);
}

}  // namespace probe
