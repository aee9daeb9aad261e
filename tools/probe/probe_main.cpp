// velmora_probe: prints, as JSON lines, what Win32 shows of the client's
// windows, so that end-to-end tests and benchmarks can check them from outside.
//
//   velmora_probe [--top-class NAME] [--browser-class NAME]
//       the screen and work area as "screen", then
//       every top-level window of class NAME (default "XMLWnd") as "window",
//       each descendant of the browser class as "browser" with paint measures,
//       then what is visible of the notification area as "tray"
//   velmora_probe --all                        every top-level window, as "top"
//   velmora_probe --screenshot FILE.bmp HWND   the window's client area as seen on screen
//                                              (HWND 0: the whole screen)
//   velmora_probe --watch MILLISECONDS [--top-class NAME] [--browser-class NAME]
//       one "change" record, with its Unix time in ms, per change of the client's windows
//   velmora_probe --memory PID                 the process's working set, as "memory";
//                                              PID 0: the probe's own, Wine's floor for a small
//                                              program
//   velmora_probe --frame-code HWND LEFT TOP CELL BITS MILLISECONDS
//       reads the page's frame code from the window for that long; one "frames" record
//       (HWND 0: LEFT and TOP on the screen, for a window that is not Wine's)
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/scoped_handle.h"
#include "frame_counter.h"
#include "probe_json.h"
#include "state_watch.h"
#include "tray_windows.h"
#include "window_capture.h"
#include "window_snapshot.h"

namespace {

using probe::CaptureSource;

constexpr wchar_t kDefaultTopClass[] = L"XMLWnd";
// The engine's class for a browser's child window.
constexpr wchar_t kDefaultBrowserClass[] = L"VelmoraBrowserWindow";

void Print(const nlohmann::json& record) { std::cout << record.dump() << '\n'; }

std::optional<long> ParseNumber(const wchar_t* text) {
  wchar_t* end = nullptr;
  const long value = std::wcstol(text, &end, 0);
  if (end == text || *end != L'\0') return std::nullopt;
  return value;
}

// "0" is the whole screen, for what another program's window shows there.
std::optional<HWND> ParseHandle(const wchar_t* text) {
  if (std::wstring_view(text) == L"0") return GetDesktopWindow();
  wchar_t* end = nullptr;
  const unsigned long value = std::wcstoul(text, &end, 0);
  if (end == text || *end != L'\0' || !IsWindow(reinterpret_cast<HWND>(value))) return std::nullopt;
  return reinterpret_cast<HWND>(value);
}

nlohmann::json PaintOf(HWND hwnd, CaptureSource source) {
  const auto image = probe::CaptureClient(hwnd, source);
  if (!image) return nullptr;
  return probe::PaintJson(probe::MeasurePaint(*image));
}

// The primary screen and the work area, which the client's windows are placed in.
nlohmann::json ScreenJson() {
  RECT workArea{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  return {{"kind", "screen"},
          {"size", {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}},
          {"work_area", {workArea.left, workArea.top, workArea.right, workArea.bottom}}};
}

int ListClientWindows(const std::wstring& topClass, const std::wstring& browserClass) {
  Print(ScreenJson());
  for (HWND top : probe::TopLevelWindows(topClass)) {
    Print(probe::SnapshotJson("window", probe::TakeSnapshot(top)));
    for (HWND child : probe::DescendantWindows(top, browserClass)) {
      auto record = probe::SnapshotJson("browser", probe::TakeSnapshot(child));
      record["top"] = probe::HandleText(top);
      record["painted"] = PaintOf(child, CaptureSource::kWindowDc);
      record["painted_on_screen"] = PaintOf(child, CaptureSource::kScreen);
      Print(record);
    }
  }
  for (HWND tray : probe::TrayWindows()) {
    Print(probe::SnapshotJson("tray", probe::TakeSnapshot(tray)));
  }
  return 0;
}

int ListAllTopLevel() {
  for (HWND top : probe::TopLevelWindows(L"")) {
    Print(probe::SnapshotJson("top", probe::TakeSnapshot(top)));
  }
  return 0;
}

int Screenshot(const wchar_t* file, HWND hwnd) {
  const auto image = probe::CaptureClient(hwnd, CaptureSource::kScreen);
  if (!image || !probe::WriteBmp(*image, file)) {
    std::fprintf(stderr, "velmora_probe: cannot capture the window\n");
    return 1;
  }
  Print({{"kind", "screenshot"}, {"width", image->width}, {"height", image->height}});
  return 0;
}

int Memory(DWORD pid) {
  const velmora::UniqueHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  const bool ok =
      process &&
      GetProcessMemoryInfo(process.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof(counters));
  if (!ok) {
    std::fprintf(stderr, "velmora_probe: cannot read process %lu\n", pid);
    return 1;
  }
  Print({{"kind", "memory"},
         {"pid", pid},
         {"working_set", counters.WorkingSetSize},
         {"peak_working_set", counters.PeakWorkingSetSize},
         {"private_bytes", counters.PrivateUsage}});
  return 0;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: velmora_probe [--top-class NAME] [--browser-class NAME]\n"
      "       velmora_probe --all\n"
      "       velmora_probe --screenshot FILE.bmp HWND\n"
      "       velmora_probe --watch MILLISECONDS [--top-class NAME] [--browser-class NAME]\n"
      "       velmora_probe --memory PID\n"
      "       velmora_probe --frame-code HWND LEFT TOP CELL BITS MILLISECONDS\n");
  return 2;
}

int FrameCodeMode(const std::vector<std::wstring>& args) {
  if (args.size() != 7) return Usage();
  const auto hwnd = ParseHandle(args[1].c_str());
  std::vector<long> numbers;
  for (size_t i = 2; i < args.size(); ++i) {
    const auto number = ParseNumber(args[i].c_str());
    if (!number) return Usage();
    numbers.push_back(*number);
  }
  if (!hwnd || numbers[3] < 1 || numbers[3] > 24 || numbers[4] < 1) return Usage();
  const probe::FrameCode code{static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                              static_cast<int>(numbers[2]), static_cast<int>(numbers[3])};
  Print(probe::FrameCountJson(probe::CountShownFrames(*hwnd, code, numbers[4])));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == L"--all") return args.size() == 1 ? ListAllTopLevel() : Usage();
  if (!args.empty() && args[0] == L"--screenshot") {
    if (args.size() != 3) return Usage();
    const auto hwnd = ParseHandle(args[2].c_str());
    return hwnd ? Screenshot(args[1].c_str(), *hwnd) : Usage();
  }
  if (!args.empty() && args[0] == L"--frame-code") return FrameCodeMode(args);
  if (!args.empty() && args[0] == L"--memory") {
    const auto pid = args.size() == 2 ? ParseNumber(args[1].c_str()) : std::nullopt;
    if (!pid || *pid < 0) return Usage();
    return Memory(*pid == 0 ? GetCurrentProcessId() : static_cast<DWORD>(*pid));
  }
  std::optional<long> watchMs;
  size_t first = 0;
  if (!args.empty() && args[0] == L"--watch") {
    watchMs = args.size() >= 2 ? ParseNumber(args[1].c_str()) : std::nullopt;
    if (!watchMs || *watchMs < 0) return Usage();
    first = 2;
  }

  std::wstring topClass = kDefaultTopClass;
  std::wstring browserClass = kDefaultBrowserClass;
  for (size_t i = first; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage();
    if (args[i] == L"--top-class") {
      topClass = args[i + 1];
    } else if (args[i] == L"--browser-class") {
      browserClass = args[i + 1];
    } else {
      return Usage();
    }
  }
  if (watchMs) {
    probe::WatchWindows(topClass, browserClass, *watchMs);
    return 0;
  }
  return ListClientWindows(topClass, browserClass);
}
