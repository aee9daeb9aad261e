// Times the engine's frame decoder on one JPEG file, the way the view uses it:
// into one buffer reused from frame to frame, once into a fresh buffer, and
// decoded and put on a window of its size the way a view paints it (the floor
// of the view's receive to paint: no program can show a frame with less).
// Prints one JSON line: {"width", "height", "reused_ms", "fresh_ms",
// "decode_blit_ms"} (medians but "fresh_ms").
//   velmora_jpeg_bench.exe FRAME.jpg [RUNS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "view/jpeg_decode.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double MedianMilliseconds(int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    run();
    times.push_back(MillisecondsSince(start));
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[runs / 2];
}

HWND ShowWindowOfSize(int width, int height) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"VelmoraJpegBench";
  RegisterClassW(&window_class);
  HWND hwnd = CreateWindowExW(0, window_class.lpszClassName, L"decode and blit", WS_POPUP, 0, 0,
                              width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  return hwnd;
}

void Blit(HWND hwnd, const engine::Bitmap& frame) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = frame.width;
  info.bmiHeader.biHeight = -frame.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(hwnd);
  SetDIBitsToDevice(dc, 0, 0, frame.width, frame.height, 0, 0, 0, frame.height, frame.pixels.data(),
                    &info, DIB_RGB_COLORS);
  GdiFlush();
  ReleaseDC(hwnd, dc);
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
  const auto start = Clock::now();
  if (const velmora::Result<void> decoded = engine::DecodeJpeg(jpeg, fresh); !decoded) {
    std::fwprintf(stderr, L"velmora_jpeg_bench: %ls\n", decoded.error().c_str());
    return 1;
  }
  const double fresh_ms = MillisecondsSince(start);

  engine::Bitmap reused = fresh;
  const double reused_ms =
      MedianMilliseconds(runs, [&] { (void)engine::DecodeJpeg(jpeg, reused); });
  HWND window = ShowWindowOfSize(fresh.width, fresh.height);
  const double decode_blit_ms = MedianMilliseconds(runs, [&] {
    (void)engine::DecodeJpeg(jpeg, reused);
    Blit(window, reused);
  });
  DestroyWindow(window);
  std::printf(
      "{\"width\": %d, \"height\": %d, \"reused_ms\": %.3f, \"fresh_ms\": %.3f, "
      "\"decode_blit_ms\": %.3f}\n",
      fresh.width, fresh.height, reused_ms, fresh_ms, decode_blit_ms);
  return 0;
}
