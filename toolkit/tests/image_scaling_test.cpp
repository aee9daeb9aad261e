// Skin art at other DPIs: which file holds an image there, and the filter that draws it at a
// size that is not its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_loader.h"
#include "image_resample.h"

namespace {

using DuiLib::ImageFilesFor;
using DuiLib::ResamplePixels;

TEST(ImageFilesForTest, AboveNinetySixDpiTheDoubleSizeVariantComesFirst) {
  const struct {
    const wchar_t* name;
    UINT dpi;
    std::vector<std::wstring> files;
  } cases[] = {
      {L"btn_close.png", 96, {L"btn_close.png"}},
      {L"btn_close.png", 120, {L"btn_close@2x.png", L"btn_close.png"}},
      {L"btn_close.png", 144, {L"btn_close@2x.png", L"btn_close.png"}},
      {L"btn_close.png", 192, {L"btn_close@2x.png", L"btn_close.png"}},
      {L"art/login.bg.jpg", 144, {L"art/login.bg@2x.jpg", L"art/login.bg.jpg"}},
      {L"v1.0\\caption", 192, {L"v1.0\\caption@2x", L"v1.0\\caption"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageFilesFor(c.name, c.dpi), c.files) << c.dpi;
}

constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueBlue = 0xFF0000FF;

TEST(ResamplePixelsTest, TheOwnSizeGivesTheSamePixels) {
  const std::vector<uint32_t> pixels = {kOpaqueRed, 0x80400000, 0x00000000, kOpaqueBlue};
  EXPECT_EQ(ResamplePixels(pixels.data(), {2, 2}, {2, 2}), pixels);
}

TEST(ResamplePixelsTest, DrawnDownEachPixelAveragesWhatItCovers) {
  // A one-pixel line in a 2x image must not vanish at 100 %: the pixel over it keeps most of it.
  const std::vector<uint32_t> line = {0, kOpaqueRed, 0, 0};
  const std::vector<uint32_t> half = ResamplePixels(line.data(), {4, 1}, {2, 1});
  ASSERT_EQ(half.size(), 2u);
  EXPECT_GT(half[0] >> 24, 0x60u);
  EXPECT_EQ((half[0] >> 16) & 0xFF, half[0] >> 24);  // red, as opaque as it is strong
  EXPECT_LT(half[1] >> 24, (half[0] >> 24) / 2);
  const std::vector<uint32_t> square = {kOpaqueRed, kOpaqueRed, kOpaqueBlue, kOpaqueBlue};
  const std::vector<uint32_t> mixed = ResamplePixels(square.data(), {2, 2}, {1, 1});
  EXPECT_EQ(mixed, std::vector<uint32_t>{0xFF800080});
}

TEST(ResamplePixelsTest, DrawnUpEdgesBlendWhileAreasKeepTheirColour) {
  const std::vector<uint32_t> pixels = {kOpaqueRed, kOpaqueBlue};
  const std::vector<uint32_t> wide = ResamplePixels(pixels.data(), {2, 1}, {6, 1});
  ASSERT_EQ(wide.size(), 6u);
  EXPECT_EQ(wide.front(), kOpaqueRed);
  EXPECT_EQ(wide.back(), kOpaqueBlue);
  // In between the colour passes from one to the other, never outside them.
  for (size_t i = 1; i < wide.size(); ++i) {
    EXPECT_LE((wide[i] >> 16) & 0xFF, (wide[i - 1] >> 16) & 0xFF) << i;
    EXPECT_EQ(wide[i] >> 24, 0xFFu) << i;
  }
}

TEST(ResamplePixelsTest, PremultipliedColourNeverExceedsItsAlpha) {
  const std::vector<uint32_t> pixels = {0xFFFFFFFF, 0x00000000, 0x40404040, 0xFF00FF00, 0x00000000,
                                        0x80808080, 0xFFFFFFFF, 0x00000000, 0x20102000};
  for (const SIZE to : {SIZE{2, 2}, SIZE{5, 4}, SIZE{7, 7}}) {
    for (const uint32_t pixel : ResamplePixels(pixels.data(), {3, 3}, to)) {
      const uint32_t alpha = pixel >> 24;
      for (int channel = 0; channel < 3; ++channel)
        EXPECT_LE((pixel >> (8 * channel)) & 0xFF, alpha) << std::hex << pixel;
    }
  }
}

TEST(ResamplePixelsTest, AnEmptySizeGivesNothing) {
  const uint32_t pixel = kOpaqueRed;
  EXPECT_TRUE(ResamplePixels(&pixel, {1, 1}, {0, 5}).empty());
  EXPECT_TRUE(ResamplePixels(&pixel, {0, 0}, {5, 5}).empty());
}

}  // namespace
