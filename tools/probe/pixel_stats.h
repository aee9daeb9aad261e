// Pure measures of a captured image: is anything painted, and what the
// page's frame code says.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace probe {

// A 32-bit image, 0x00RRGGBB per pixel, rows top-down.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct PaintStats {
  int samples = 0;         // grid points read
  int distinctColors = 0;  // among the samples
  std::uint32_t meanRgb = 0;
  bool uniform = true;  // every sample has the same colour: nothing (or one fill) painted
};

// Reads a grid of gridSize x gridSize points spread evenly over the image.
[[nodiscard]] PaintStats MeasurePaint(const Image& image, int gridSize = 24);

struct FrameCode {
  int left = 0;  // image coordinates of the first cell's top-left corner
  int top = 0;
  int cell = 16;
  int bits = 8;
};

// The page's frame counter modulo 2^bits, read from the centres of its cells;
// nothing when a cell centre lies outside the image.
[[nodiscard]] std::optional<unsigned> DecodeFrameCode(const Image& image, const FrameCode& code);

}  // namespace probe
