/*
 * Polls the matching top-level windows and their browser descendants, compares each with its last
 * reported state and prints one JSON line per difference. WatchWindows holds that state in a map
 * keyed by window handle; Look gathers the values to compare and Report writes them out with the
 * time. Only browser windows are measured for paint, so records of kind "window" carry painted
 * false and a zero mean colour.
 */
#include "state_watch.h"

#include <windows.h>

#include <iostream>
#include <map>
#include <tuple>

#include "probe_json.h"
#include "window_capture.h"
#include "window_snapshot.h"

namespace probe {

namespace {

struct Seen {
  bool visible = false;
  std::wstring text;
  bool painted = false;  // not uniform
  std::uint32_t meanRgb = 0;

  bool operator==(const Seen& other) const {
    return std::tie(visible, text, painted, meanRgb) ==
           std::tie(other.visible, other.text, other.painted, other.meanRgb);
  }
};

// A hidden window or a failed capture leaves painted false and meanRgb 0, so hiding a painted
// browser changes those fields as well as visible. The mask keeps the top three bits of each
// channel: 0x7F4020 becomes 0x604020.
Seen Look(HWND hwnd, bool measurePaint) {
  const WindowSnapshot snapshot = TakeSnapshot(hwnd);
  Seen seen{snapshot.visible, snapshot.caption, false, 0};
  if (measurePaint && snapshot.visible) {
    if (const auto image = CaptureClient(hwnd, CaptureSource::kScreen)) {
      const PaintStats stats = MeasurePaint(*image, 12);
      seen.painted = !stats.uniform;
      // Coarse, so that an animation does not report every frame.
      seen.meanRgb = stats.meanRgb & 0xE0E0E0;
    }
  }
  return seen;
}

void Report(const char* kind, HWND hwnd, HWND top, const Seen& seen) {
  nlohmann::json record = {
      {"kind", "change"},         {"t", UnixMilliseconds()}, {"what", kind},
      {"hwnd", HandleText(hwnd)}, {"top", HandleText(top)},  {"visible", seen.visible},
      {"text", Utf8(seen.text)},  {"painted", seen.painted}, {"mean_rgb", HexText(seen.meanRgb)}};
  // std::endl flushes, so a program reading through a pipe gets each record as it happens.
  std::cout << record.dump() << std::endl;
}

}  // namespace

double UnixMilliseconds() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const unsigned long long ticks =
      (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr unsigned long long kUnixEpochTicks = 116444736000000000ULL;  // 1970 in 100 ns ticks
  return static_cast<double>(ticks - kUnixEpochTicks) / 10000.0;
}

void WatchWindows(const std::wstring& topClass, const std::wstring& browserClass,
                  long milliseconds) {
  std::map<HWND, Seen> seen;
  const ULONGLONG start = GetTickCount64();
  const auto update = [&](const char* kind, HWND hwnd, HWND top, bool measurePaint) {
    const Seen now = Look(hwnd, measurePaint);
    const auto known = seen.find(hwnd);
    // A handle not yet in the map is reported whatever its state, even when it is hidden.
    if (known != seen.end() && known->second == now) return;
    seen[hwnd] = now;
    Report(kind, hwnd, top, now);
  };
  while (GetTickCount64() - start < static_cast<ULONGLONG>(milliseconds)) {
    for (HWND top : TopLevelWindows(topClass)) {
      update("window", top, top, false);
      for (HWND child : DescendantWindows(top, browserClass)) update("browser", child, top, true);
    }
    Sleep(2);
  }
}

}  // namespace probe
