// Counts the frames a window shows by reading the page's frame code from it
// as fast as it can. Main thread of the probe only.
#pragma once

#include <windows.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "pixel_stats.h"

namespace probe {

struct FrameCount {
  long elapsedMs = 0;
  int reads = 0;        // captures taken
  int unreadable = 0;   // captures that failed or fell outside the window
  int shownFrames = 0;  // changes of the code seen: frames the window showed
  long pageFrames = 0;  // frames the page drew meanwhile, from the code's advance
};

// Adds one decoded value to the count; pure, so that a sequence of values can be checked.
void AddFrameCode(FrameCount& count, std::optional<unsigned>& last, std::optional<unsigned> value,
                  int bits);

[[nodiscard]] FrameCount CountShownFrames(HWND hwnd, const FrameCode& code, long milliseconds);
[[nodiscard]] nlohmann::json FrameCountJson(const FrameCount& count);

}  // namespace probe
