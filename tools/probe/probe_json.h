// The probe's output records: plain data in, one JSON object out.
#pragma once

#include <windows.h>

#include <nlohmann/json.hpp>
#include <string>

#include "pixel_stats.h"
#include "window_snapshot.h"

namespace probe {

[[nodiscard]] std::string Utf8(const std::wstring& text);
[[nodiscard]] std::string HandleText(HWND hwnd);  // "0x0001002A"; "0x00000000" for none
[[nodiscard]] std::string HexText(unsigned long value);

// kind: what the record is ("window", "browser", "tray", ...).
[[nodiscard]] nlohmann::json SnapshotJson(const std::string& kind, const WindowSnapshot& window);
[[nodiscard]] nlohmann::json PaintJson(const PaintStats& stats);

}  // namespace probe
