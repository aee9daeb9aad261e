// The probe's Win32 side against real windows of this process: a stand-in for
// the client's top-level window with a painted and a blank browser child.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "probe_json.h"
#include "window_capture.h"
#include "window_snapshot.h"

namespace probe {
namespace {

constexpr wchar_t kTopClass[] = L"ProbeTestTop";
constexpr wchar_t kBrowserClass[] = L"ProbeTestBrowser";

// Paints bands of colour, as a page would; the blank child keeps its white class brush.
LRESULT CALLBACK PaintBands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The control id picks the behaviour: only the child created with id 1 draws bands, while the
  // other windows of both classes get default handling.
  if (message != WM_PAINT || GetWindowLongPtrW(hwnd, GWLP_ID) != 1) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  for (int band = 0; band < 8; ++band) {
    // Multiplying before dividing makes neighbouring bands share an edge and the last one end
    // exactly at client.right. At a width of 600 each band is 75 pixels wide.
    RECT rect{client.right * band / 8, 0, client.right * (band + 1) / 8, client.bottom};
    // Red rises from 0 to 210 and blue falls from 200 to 60, giving eight different colours. The
    // tests and WaitUntilOnScreen count on exactly eight.
    HBRUSH brush = CreateSolidBrush(RGB(30 * band, 20, 200 - 20 * band));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  }
  EndPaint(hwnd, &paint);
  return 0;
}

// Builds the window tree anew for each test and returns from SetUp once the bands can be read from
// the screen, or after the wait runs out.
class WindowProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PaintBands;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kTopClass;
    // The classes stay registered between tests, so in a later test of the same process this call
    // fails and the existing class is used; the result is therefore not checked.
    RegisterClassW(&windowClass);
    windowClass.lpszClassName = kBrowserClass;
    RegisterClassW(&windowClass);

    // A popup without caption or border has its client area at the window's own corner, so a child
    // at (0, 0) lies at (50, 60) on the screen, as the geometry test expects.
    m_top = CreateWindowExW(WS_EX_WINDOWEDGE, kTopClass, L"Velmora", WS_POPUP | WS_VISIBLE, 50, 60,
                            700, 500, nullptr, nullptr, windowClass.hInstance, nullptr);
    // For a child window the menu argument carries the control id, here the 1 that PaintBands
    // looks for.
    m_painted = CreateWindowExW(0, kBrowserClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 600, 380,
                                m_top, reinterpret_cast<HMENU>(1), windowClass.hInstance, nullptr);
    // Fills the corner from (600, 380) to (700, 500), so it touches the painted child without
    // covering any of it.
    m_blank = CreateWindowExW(0, kBrowserClass, nullptr, WS_CHILD | WS_VISIBLE, 600, 380, 100, 120,
                              m_top, reinterpret_cast<HMENU>(2), windowClass.hInstance, nullptr);
    SetWindowTextW(m_painted, L"Velmora - Login");
    // UpdateWindow sends WM_PAINT straight to the window procedure, so the first painting does not
    // wait for a message loop.
    UpdateWindow(m_top);
    UpdateWindow(m_painted);
    UpdateWindow(m_blank);
    WaitUntilOnScreen();
  }

  // Wine copies a window's surface to the X screen on its own time; let it,
  // so that the screen holds what the window painted.
  void WaitUntilOnScreen() {
    // Sleeps for about two seconds in total at most. Running out is not reported here; the
    // assertions of the test then show what is missing.
    for (int attempt = 0; attempt < 200; ++attempt) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      const auto shown = CaptureClient(m_painted, CaptureSource::kScreen);
      if (shown && MeasurePaint(*shown).distinctColors == 8) return;
      Sleep(10);
    }
  }

  // Destroying the top-level window destroys both children with it.
  void TearDown() override { DestroyWindow(m_top); }

  HWND m_top = nullptr;
  HWND m_painted = nullptr;
  HWND m_blank = nullptr;
};

TEST_F(WindowProbeTest, FindsTheTopWindowAndItsBrowserChildren) {
  // Other test processes may have windows of the same class at the same time.
  std::vector<HWND> ours;
  for (HWND top : TopLevelWindows(kTopClass)) {
    if (TakeSnapshot(top).processId == GetCurrentProcessId()) ours.push_back(top);
  }
  EXPECT_EQ(ours, std::vector<HWND>{m_top});
  const auto children = DescendantWindows(m_top, kBrowserClass);
  EXPECT_EQ(children, (std::vector<HWND>{m_painted, m_blank}));
  EXPECT_TRUE(DescendantWindows(m_top, L"NoSuchClass").empty());
}

TEST_F(WindowProbeTest, SnapshotReportsGeometryTextAndRelations) {
  const WindowSnapshot child = TakeSnapshot(m_painted);
  EXPECT_EQ(child.className, kBrowserClass);
  EXPECT_EQ(child.caption, L"Velmora - Login");
  EXPECT_EQ(child.text, L"Velmora - Login");
  EXPECT_EQ(child.windowRect.left, 50);
  EXPECT_EQ(child.windowRect.top, 60);
  EXPECT_EQ(child.windowRect.right - child.windowRect.left, 600);
  EXPECT_EQ(child.parent, m_top);
  EXPECT_TRUE(child.visible);
  EXPECT_EQ(child.processId, GetCurrentProcessId());

  const auto json = SnapshotJson("browser", child);
  EXPECT_EQ(json["kind"], "browser");
  EXPECT_EQ(json["caption"], "Velmora - Login");
  // The right and bottom edges are 50 + 600 and 60 + 380.
  EXPECT_EQ(json["window_rect"], nlohmann::json::array({50, 60, 650, 440}));
  EXPECT_EQ(json["parent"], HandleText(m_top));
  // WS_CHILD (0x40000000) together with WS_VISIBLE (0x10000000).
  EXPECT_EQ(json["style"], "0x50000000");

  // The child keeps its own WS_VISIBLE bit; it counts as hidden because an ancestor is.
  ShowWindow(m_top, SW_HIDE);
  EXPECT_FALSE(TakeSnapshot(m_painted).visible) << "hidden with its top-level window";
}

TEST_F(WindowProbeTest, TellsAPaintedChildFromABlankOne) {
  for (CaptureSource source : {CaptureSource::kWindowDc, CaptureSource::kScreen}) {
    SCOPED_TRACE(static_cast<int>(source));
    const auto painted = CaptureClient(m_painted, source);
    ASSERT_TRUE(painted.has_value());
    EXPECT_EQ(painted->width, 600);
    EXPECT_EQ(painted->height, 380);
    EXPECT_EQ(MeasurePaint(*painted).distinctColors, 8);
    const auto blank = CaptureClient(m_blank, source);
    ASSERT_TRUE(blank.has_value());
    EXPECT_TRUE(MeasurePaint(*blank).uniform);
  }
}

TEST_F(WindowProbeTest, CapturesARegionAndWritesABmp) {
  // 75 pixels is the exact width of the first band; one more column would bring in a second
  // colour.
  const auto band = CaptureClient(m_painted, CaptureSource::kWindowDc, RECT{0, 0, 75, 10});
  ASSERT_TRUE(band.has_value());
  EXPECT_EQ(band->width, 75);
  EXPECT_TRUE(MeasurePaint(*band).uniform) << "the first band alone";
  // The child is 600 wide, so a region starting at 700 shares nothing with it and yields no image.
  EXPECT_FALSE(CaptureClient(m_painted, CaptureSource::kWindowDc, RECT{700, 0, 800, 10}));

  const auto path = std::filesystem::temp_directory_path() / "velmora_probe_test.bmp";
  ASSERT_TRUE(WriteBmp(*band, path));
  std::ifstream in(path, std::ios::binary);
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  in.read(reinterpret_cast<char*>(&file), sizeof(file));
  in.read(reinterpret_cast<char*>(&info), sizeof(info));
  EXPECT_EQ(file.bfType, 0x4D42);
  EXPECT_EQ(info.biWidth, 75);
  EXPECT_EQ(info.biHeight, 10);
  // A row of 75 * 3 = 225 bytes is padded to 228, which is 76 * 3, so ten rows take 2280 bytes
  // after the headers.
  EXPECT_EQ(std::filesystem::file_size(path), file.bfOffBits + 76u * 3 * 10);
  // Windows would refuse to remove the file while this stream still holds it open.
  in.close();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace probe
