// Reads back what a window shows. Main thread of the probe only.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "pixel_stats.h"

namespace probe {

enum class CaptureSource {
  kWindowDc,  // the window's own DC: its surface, even when other windows cover it
  kScreen,    // the screen where the window's client area is: what the player sees
};

// The client area of hwnd, or the part given by region (client coordinates).
[[nodiscard]] std::optional<Image> CaptureClient(HWND hwnd, CaptureSource source,
                                                 std::optional<RECT> region = std::nullopt);

// 24-bit bottom-up BMP.
[[nodiscard]] bool WriteBmp(const Image& image, const std::filesystem::path& path);

}  // namespace probe
