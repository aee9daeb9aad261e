#include "frame_counter.h"

#include "window_capture.h"

namespace probe {

void AddFrameCode(FrameCount& count, std::optional<unsigned>& last, std::optional<unsigned> value,
                  int bits) {
  ++count.reads;
  if (!value) {
    ++count.unreadable;
    return;
  }
  if (last && *value != *last) {
    const unsigned modulus = 1u << bits;
    ++count.shownFrames;
    count.pageFrames += (*value + modulus - *last) % modulus;
  }
  last = value;
}

FrameCount CountShownFrames(HWND hwnd, const FrameCode& code, long milliseconds) {
  // Only the code's cells are read, so that each capture stays cheap. From the screen, as the
  // player sees them: under Wine a window DC of another process's window gives no pixels.
  const RECT region{code.left, code.top, code.left + code.cell * code.bits, code.top + code.cell};
  const FrameCode local{0, 0, code.cell, code.bits};
  FrameCount count;
  std::optional<unsigned> last;
  const ULONGLONG start = GetTickCount64();
  while (GetTickCount64() - start < static_cast<ULONGLONG>(milliseconds)) {
    const auto image = CaptureClient(hwnd, CaptureSource::kScreen, region);
    AddFrameCode(count, last, image ? DecodeFrameCode(*image, local) : std::nullopt, code.bits);
  }
  count.elapsedMs = static_cast<long>(GetTickCount64() - start);
  return count;
}

nlohmann::json FrameCountJson(const FrameCount& count) {
  const double seconds = count.elapsedMs / 1000.0;
  return {{"kind", "frames"},
          {"elapsed_ms", count.elapsedMs},
          {"reads", count.reads},
          {"unreadable", count.unreadable},
          {"shown_frames", count.shownFrames},
          {"page_frames", count.pageFrames},
          {"shown_fps", seconds > 0 ? count.shownFrames / seconds : 0.0},
          {"page_fps", seconds > 0 ? count.pageFrames / seconds : 0.0}};
}

}  // namespace probe
