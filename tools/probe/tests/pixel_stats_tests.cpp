/*
 * Tests MeasurePaint and DecodeFrameCode on images built in memory, so no window is needed. Filled
 * makes a one-colour image, and WithFrameCode draws a code over such a fill for the decoder to
 * read back.
 */
#include "pixel_stats.h"

#include <gtest/gtest.h>

namespace probe {
namespace {

Image Filled(int width, int height, std::uint32_t rgb) {
  return Image{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height, rgb)};
}

// Paints the frame code for value the way the page does, with colours a JPEG
// frame could give instead of pure black and white.
Image WithFrameCode(unsigned value, const FrameCode& code, std::uint32_t dark = 0x1A1020,
                    std::uint32_t light = 0xE6EBE0) {
  // The image ends 8 pixels beyond the code on the right and below. The code {20, 10, 16, 8} gives
  // 20 + 16 * 8 + 8 = 156 by 10 + 16 + 8 = 34 pixels.
  Image image = Filled(code.left + code.cell * code.bits + 8, code.top + code.cell + 8, dark);
  for (int bit = 0; bit < code.bits; ++bit) {
    // Bit 0 is the leftmost cell; a clear bit keeps the dark fill.
    if (!(value & (1u << bit))) continue;
    for (int y = code.top; y < code.top + code.cell; ++y) {
      for (int x = code.left + bit * code.cell; x < code.left + (bit + 1) * code.cell; ++x) {
        image.pixels[static_cast<size_t>(y) * image.width + x] = light;
      }
    }
  }
  return image;
}

TEST(MeasurePaintTest, OneFillIsUniformAndAnyDetailIsNot) {
  Image blank = Filled(600, 380, 0xFFFFFF);
  const PaintStats stats = MeasurePaint(blank);
  EXPECT_TRUE(stats.uniform);
  EXPECT_EQ(stats.distinctColors, 1);
  EXPECT_EQ(stats.samples, 24 * 24);
  EXPECT_EQ(stats.meanRgb, 0xFFFFFFu);

  // A single differing pixel at a sample point is enough to count as painted.
  Image detail = blank;
  // The centre of the first of 24 by 24 grid cells: x = 600 / 48 = 12 and y = 380 / 48 = 7.
  detail.pixels[(380 / 48) * 600 + 600 / 48] = 0x102030;
  EXPECT_FALSE(MeasurePaint(detail).uniform);
}

TEST(MeasurePaintTest, MeanIsTakenPerChannel) {
  Image halves = Filled(100, 100, 0x000000);
  for (int y = 0; y < 100; ++y) {
    for (int x = 50; x < 100; ++x) halves.pixels[y * 100 + x] = 0xFF8040;
  }
  const PaintStats stats = MeasurePaint(halves, 10);
  EXPECT_EQ(stats.distinctColors, 2);
  // Half black and half 0xFF8040 average to 127, 64 and 32, which is 0x7F4020 with the fraction
  // dropped.
  EXPECT_EQ(stats.meanRgb, 0x7F4020u);
}

TEST(MeasurePaintTest, ImagesSmallerThanTheGridAndEmptyOnesAreSafe) {
  EXPECT_EQ(MeasurePaint(Filled(1, 1, 0x123456)).meanRgb, 0x123456u);
  // The grid keeps its 576 samples on a 3 by 2 image, so pixels are read more than once.
  EXPECT_EQ(MeasurePaint(Filled(3, 2, 0x123456), 24).samples, 24 * 24);
  const PaintStats empty = MeasurePaint(Image{});
  EXPECT_EQ(empty.samples, 0);
  EXPECT_TRUE(empty.uniform);
}

TEST(DecodeFrameCodeTest, ReadsEveryBitThroughJpegLikeColours) {
  const FrameCode code{20, 10, 16, 8};
  for (unsigned value : {0u, 1u, 0x80u, 0x55u, 0xAAu, 0xFFu}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(DecodeFrameCode(WithFrameCode(value, code), code), value);
    EXPECT_EQ(DecodeFrameCode(WithFrameCode(value, code, 0x6A6A6A, 0x959595), code), value);
  }
}

TEST(DecodeFrameCodeTest, CodeOutsideTheImageIsUnreadable) {
  const FrameCode code{20, 10, 16, 8};
  const Image image = WithFrameCode(3, code);
  // Each position pushes the code over one edge: left, top, right, bottom. In the third, the eight
  // cells need 128 pixels but only 120 remain, so just half of the last cell is outside.
  for (FrameCode moved :
       {FrameCode{-20, 10, 16, 8}, FrameCode{20, -10, 16, 8},
        FrameCode{image.width - 16 * 8 + 8, 10, 16, 8}, FrameCode{20, image.height - 4, 16, 8}}) {
    SCOPED_TRACE(moved.left * 1000 + moved.top);
    EXPECT_EQ(DecodeFrameCode(image, moved), std::nullopt);
  }
}

}  // namespace
}  // namespace probe
