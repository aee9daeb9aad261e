#include "view/view_surface.h"

namespace engine {

void ViewSurface::SetFrame(Bitmap frame) {
  {
    std::lock_guard lock(lock_);
    frame_ = std::move(frame);
  }
  Invalidate();
}

void ViewSurface::SetNotice(std::wstring notice) {
  {
    std::lock_guard lock(lock_);
    notice_ = std::move(notice);
  }
  Invalidate();
}

void ViewSurface::Invalidate() {
  if (HWND hwnd = hwnd_) InvalidateRect(hwnd, nullptr, FALSE);
}

void ViewSurface::Paint(HDC dc, const RECT& client) {
  std::lock_guard lock(lock_);
  if (!notice_.empty()) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT text = client;
    InflateRect(&text, -16, -16);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, notice_.c_str(), static_cast<int>(notice_.size()), &text, DT_LEFT | DT_WORDBREAK);
    SelectObject(dc, old_font);
    return;
  }
  const int width = frame_.width;
  const int height = frame_.height;
  if (width > 0 && height > 0) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, frame_.pixels.data(), &info,
                      DIB_RGB_COLORS);
  }
  // White where the frame does not reach, as before the first frame.
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  const RECT right = {width, 0, client.right, client.bottom};
  const RECT below = {0, height, width, client.bottom};
  if (right.left < right.right) FillRect(dc, &right, white);
  if (below.top < below.bottom) FillRect(dc, &below, white);
}

}  // namespace engine
