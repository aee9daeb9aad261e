/*
 * Samples a captured image at computed points: an even grid for paint statistics, or the cell
 * centres of a frame code. Both read through Image::At, which checks no bounds, so the coordinates
 * must be kept inside the image here.
 */
#include "pixel_stats.h"

#include <set>

namespace probe {

namespace {

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

int Brightness(std::uint32_t rgb) {
  return (Channel(rgb, 16) + Channel(rgb, 8) + Channel(rgb, 0)) / 3;
}

}  // namespace

PaintStats MeasurePaint(const Image& image, int gridSize) {
  PaintStats stats;
  // Leaves samples at 0 and uniform true, and keeps the mean below from dividing by zero.
  if (image.width <= 0 || image.height <= 0 || gridSize <= 0) return stats;
  std::set<std::uint32_t> colours;
  unsigned long long sums[3] = {0, 0, 0};
  for (int row = 0; row < gridSize; ++row) {
    for (int column = 0; column < gridSize; ++column) {
      // Centres of a gridSize x gridSize partition, so small images are sampled too.
      const int x = static_cast<int>((2LL * column + 1) * image.width / (2LL * gridSize));
      // With height 100 and gridSize 24, row 0 gives 100 / 48 = 2 and row 23 gives 4700 / 48 = 97.
      const int y = static_cast<int>((2LL * row + 1) * image.height / (2LL * gridSize));
      // Pixels that differ only in the top byte count as one colour.
      const std::uint32_t rgb = image.At(x, y) & 0xFFFFFF;
      colours.insert(rgb);
      sums[0] += Channel(rgb, 16);
      sums[1] += Channel(rgb, 8);
      sums[2] += Channel(rgb, 0);
      ++stats.samples;
    }
  }
  stats.distinctColors = static_cast<int>(colours.size());
  stats.uniform = colours.size() == 1;
  const auto mean = [&](int index) {
    return static_cast<std::uint32_t>(sums[index] / stats.samples);
  };
  stats.meanRgb = (mean(0) << 16) | (mean(1) << 8) | mean(2);
  return stats;
}

// The first cell is the lowest bit: with only cells 0 and 2 white, the value is 1 + 4 = 5.
std::optional<unsigned> DecodeFrameCode(const Image& image, const FrameCode& code) {
  unsigned value = 0;
  for (int bit = 0; bit < code.bits; ++bit) {
    const int x = code.left + bit * code.cell + code.cell / 2;
    const int y = code.top + code.cell / 2;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
    // The page paints white on black; JPEG frames blur both, so split at mid-grey.
    if (Brightness(image.At(x, y)) >= 128) value |= 1u << bit;
  }
  return value;
}

}  // namespace probe
