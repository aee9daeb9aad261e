/*
 * Turns window snapshots and paint measures into JSON objects. Window text goes through Utf8,
 * while handles, styles and colours go through HexText and so appear as strings, not numbers.
 */
#include "probe_json.h"

#include <cstdio>

namespace probe {

namespace {

nlohmann::json RectJson(const RECT& rect) {
  return nlohmann::json::array({rect.left, rect.top, rect.right, rect.bottom});
}

}  // namespace

std::string Utf8(const std::wstring& text) {
  // WideCharToMultiByte fails on a length of zero.
  if (text.empty()) return {};
  // The first call only measures. As the length is passed explicitly, size includes no terminating
  // null.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string HexText(unsigned long value) {
  // unsigned long has 32 bits on Windows, so the text takes ten characters and a null.
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%08lX", value);
  return buffer;
}

std::string HandleText(HWND hwnd) {
  // Window handles carry only 32 significant bits, so the cast loses nothing on 64-bit Windows.
  return HexText(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)));
}

nlohmann::json SnapshotJson(const std::string& kind, const WindowSnapshot& window) {
  return {
      {"kind", kind},
      {"hwnd", HandleText(window.hwnd)},
      {"class", Utf8(window.className)},
      {"caption", Utf8(window.caption)},
      {"text", Utf8(window.text)},
      {"window_rect", RectJson(window.windowRect)},
      {"client_rect", RectJson(window.clientRect)},
      {"visible", window.visible},
      {"style", HexText(static_cast<unsigned long>(window.style))},
      {"ex_style", HexText(static_cast<unsigned long>(window.exStyle))},
      {"owner", HandleText(window.owner)},
      {"parent", HandleText(window.parent)},
      {"pid", window.processId},
  };
}

// The mean colour keeps eight digits: 0xFF8000 becomes "0x00FF8000".
nlohmann::json PaintJson(const PaintStats& stats) {
  return {{"samples", stats.samples},
          {"distinct_colors", stats.distinctColors},
          {"mean_rgb", HexText(stats.meanRgb)},
          {"uniform", stats.uniform}};
}

}  // namespace probe
