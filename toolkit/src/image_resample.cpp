/*
 * Resizes 32-bit pixels with a tent filter applied to each axis separately. TapsFor works out once
 * per axis which source pixels an output pixel draws on, and with what weights. ResamplePixels
 * then blends source rows into one row of floats, and that row into output pixels. Channels stay
 * floats until Pack, so they are rounded to bytes only once.
 */
#include "image_resample.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace DuiLib {
namespace {

// What one output pixel takes along one axis: source pixels from `first` on, with their weights.
struct Taps {
  int first = 0;
  std::vector<float> weights;  // sum to 1
};

// From 4 pixels to 2, step and radius are 2. Output pixel 0 has its centre at 0.5 and takes source
// pixels 0 to 2 with weights 0.75, 0.75 and 0.25, which become 3/7, 3/7 and 1/7.
std::vector<Taps> TapsFor(int from, int to) {
  const double step = static_cast<double>(from) / to;
  const double radius = std::max(1.0, step);
  std::vector<Taps> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    // The halves map pixel centres to pixel centres; without them the result would shift against
    // the source.
    const double centre = (i + 0.5) * step - 0.5;
    // The + 1 here and the - 1 below leave out pixels exactly a radius away, whose weight would be
    // zero.
    const int first = std::max(0, static_cast<int>(std::floor(centre - radius)) + 1);
    const int last = std::min(from - 1, static_cast<int>(std::ceil(centre + radius)) - 1);
    Taps& tap = taps[static_cast<size_t>(i)];
    tap.first = first;
    double total = 0;
    for (int j = first; j <= last; ++j) {
      const double weight = 1.0 - std::abs(j - centre) / radius;
      tap.weights.push_back(static_cast<float>(weight));
      total += weight;
    }
    if (tap.weights.empty()) {  // past an edge: the nearest pixel
      tap.first = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
      tap.weights.push_back(1.0f);
      total = 1;
    }
    // Near an edge part of the tent falls outside the image; dividing by the total keeps the
    // border from darkening.
    for (float& weight : tap.weights) weight = static_cast<float>(weight / total);
  }
  return taps;
}

using Channels = std::array<float, 4>;

Channels Unpack(uint32_t pixel) {
  return {static_cast<float>(pixel & 0xFF), static_cast<float>((pixel >> 8) & 0xFF),
          static_cast<float>((pixel >> 16) & 0xFF), static_cast<float>(pixel >> 24)};
}

uint32_t Pack(const Channels& channels) {
  uint32_t pixel = 0;
  for (int c = 0; c < 4; ++c) {
    // Clamped to eight bits, so that no channel can spill into the next one.
    const auto value = static_cast<uint32_t>(std::clamp(std::lround(channels[c]), 0L, 255L));
    pixel |= value << (8 * c);
  }
  return pixel;
}

}  // namespace

std::vector<uint32_t> ResamplePixels(const uint32_t* source, SIZE from, SIZE to) {
  if (from.cx <= 0 || from.cy <= 0 || to.cx <= 0 || to.cy <= 0) return {};
  const std::vector<Taps> across = TapsFor(from.cx, to.cx);
  const std::vector<Taps> down = TapsFor(from.cy, to.cy);
  std::vector<uint32_t> result(static_cast<size_t>(to.cx) * to.cy);
  // Row by row: the source rows an output row takes, blended down into one, then across; so that
  // no more than a row is held beside the two images.
  std::vector<Channels> blended(static_cast<size_t>(from.cx));
  for (int y = 0; y < to.cy; ++y) {
    const Taps& rows = down[static_cast<size_t>(y)];
    std::fill(blended.begin(), blended.end(), Channels{});
    for (size_t k = 0; k < rows.weights.size(); ++k) {
      const uint32_t* row =
          source + static_cast<size_t>(rows.first + static_cast<int>(k)) * from.cx;
      for (int x = 0; x < from.cx; ++x) {
        const Channels pixel = Unpack(row[x]);
        for (int c = 0; c < 4; ++c)
          blended[static_cast<size_t>(x)][c] += pixel[c] * rows.weights[k];
      }
    }
    uint32_t* out = result.data() + static_cast<size_t>(y) * to.cx;
    for (int x = 0; x < to.cx; ++x) {
      const Taps& columns = across[static_cast<size_t>(x)];
      Channels sum = {};
      for (size_t k = 0; k < columns.weights.size(); ++k) {
        const Channels& pixel = blended[static_cast<size_t>(columns.first) + k];
        for (int c = 0; c < 4; ++c) sum[c] += pixel[c] * columns.weights[k];
      }
      out[x] = Pack(sum);
    }
  }
  return result;
}

}  // namespace DuiLib
