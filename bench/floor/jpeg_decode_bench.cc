// Times the engine's frame decoder on one JPEG file, the way the view uses it:
// into one buffer reused from frame to frame, and once into a fresh buffer.
// Prints one JSON line: {"width", "height", "reused_ms" (median), "fresh_ms"}.
//   velmora_jpeg_bench.exe FRAME.jpg [RUNS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "view/jpeg_decode.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmora_jpeg_bench FRAME.jpg [RUNS]\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<uint8_t> jpeg(std::istreambuf_iterator<char>(file), {});
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 50;

  engine::Bitmap fresh;
  auto start = Clock::now();
  if (const velmora::Result<void> decoded = engine::DecodeJpeg(jpeg, fresh); !decoded) {
    std::fwprintf(stderr, L"velmora_jpeg_bench: %ls\n", decoded.error().c_str());
    return 1;
  }
  const double fresh_ms = MillisecondsSince(start);

  engine::Bitmap reused = fresh;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    start = Clock::now();
    if (!engine::DecodeJpeg(jpeg, reused)) return 1;
    times.push_back(MillisecondsSince(start));
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  std::printf("{\"width\": %d, \"height\": %d, \"reused_ms\": %.3f, \"fresh_ms\": %.3f}\n",
              fresh.width, fresh.height, times[runs / 2], fresh_ms);
  return 0;
}
