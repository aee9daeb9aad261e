#include "view/browser_window.h"

#include <windowsx.h>

#include <string_view>

#include "base/dpi.h"
#include "view/download_prompts.h"
#include "view/loading_indicator.h"
#include "view/page_tooltip.h"
#include "view/view_input.h"
#include "view/window_tasks.h"

namespace engine {

namespace {

constexpr wchar_t kClassName[] = L"VelmoraBrowserWindow";
constexpr UINT_PTR kSweepTimer = 1;

struct WindowState {
  std::shared_ptr<ViewSurface> surface;
  CefRefPtr<ViewEvents> events;
  ViewInput input;
  PageTooltip tooltip;
  bool* attached;         // set once the window has taken the state over
  bool sweeping = false;  // the sweep's timer runs
};

void Paint(HWND hwnd, WindowState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  state.surface->Paint(dc, client);
  EndPaint(hwnd, &paint);
  // Every change to what the surface shows comes here through a paint, so
  // this is where the sweep's timer starts; the timer stops itself.
  if (!state.sweeping && state.surface->AnimatedRect(client)) {
    state.sweeping = SetTimer(hwnd, kSweepTimer, kSweepStepMs, nullptr) != 0;
  }
}

// The page's viewport follows the window's size and the DPI of its monitor.
void ReportSize(HWND hwnd, WindowState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  state.events->OnViewResized(client.right, client.bottom, velmora::WindowDpi(hwnd));
}

void MoveSweepOn(HWND hwnd, WindowState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  const std::optional<RECT> moving = state.surface->AnimatedRect(client);
  // A hidden window gets no paint: the next one after it is shown starts the
  // timer again.
  if (!moving || !IsWindowVisible(hwnd)) {
    KillTimer(hwnd, kSweepTimer);
    state.sweeping = false;
    return;
  }
  InvalidateRect(hwnd, &*moving, FALSE);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    state = static_cast<WindowState*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    *state->attached = true;
    state->surface->AttachWindow(hwnd);
  }
  if (!state) return DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *state);
      return 0;
    case WM_TIMER:
      if (wparam == PageTooltip::kPauseTimer) {
        state->tooltip.OnTimer(hwnd);
      } else if (wparam == kSweepTimer) {
        MoveSweepOn(hwnd, *state);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers every pixel
    // A child window hears of a new DPI after its top-level window has been laid out anew (which
    // may leave its size as it was); a browser window of its own top level, directly.
    case WM_SIZE:
    case WM_DPICHANGED_AFTERPARENT:
    case WM_DPICHANGED:
      ReportSize(hwnd, *state);
      PlaceDownloadNotice(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_DESTROY:
      state->surface->AttachWindow(nullptr);
      state->events->OnViewDestroyed();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      delete state;
      return DefWindowProcW(hwnd, message, wparam, lparam);
    case WM_LBUTTONUP:
      if (const auto button =
              state->surface->NoticeButtonAt({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)})) {
        state->events->OnViewNoticeButton(*button);
        return 0;
      }
      break;
    case kRunWindowTasks:
      state->events->OnViewTasks(hwnd);
      return 0;
    case kSetPageTooltip:
      state->tooltip.Set(hwnd, *reinterpret_cast<const TooltipTarget*>(lparam));
      return 0;
    case WM_MOUSEMOVE:
      state->tooltip.OnMouseMove(hwnd, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      break;
    case WM_MOUSELEAVE:
      state->tooltip.OnMouseMove(hwnd, {-1, -1});
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      state->tooltip.Dismiss(hwnd);
      break;
    default:
      break;
  }
  if (auto handled = state->input.Handle(hwnd, message, wparam, lparam, *state->events))
    return *handled;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class) != 0;
  }();
  return registered;
}

}  // namespace

std::optional<ViewStats> TakeViewStats(HWND window) {
  wchar_t class_name[64] = {};
  GetClassNameW(window, class_name, 64);
  if (std::wstring_view(class_name) != kClassName) return std::nullopt;
  auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!state) return std::nullopt;
  return state->surface->TakeStats();
}

HWND CreateBrowserWindow(const CefWindowInfo& info, std::shared_ptr<ViewSurface> surface,
                         CefRefPtr<ViewEvents> events) {
  if (!RegisterWindowClass()) return nullptr;
  // The window owns its state from WM_NCCREATE on and frees it in
  // WM_NCDESTROY, also when creation fails part way.
  bool attached = false;
  auto* state = new WindowState{std::move(surface), std::move(events), {}, {}, &attached};
  const std::wstring name = info.window_name.str
                                ? std::wstring(info.window_name.str, info.window_name.length)
                                : std::wstring();
  // Its own bars (the download notice) are not painted over by the frames.
  HWND hwnd = CreateWindowExW(info.ex_style, kClassName, name.c_str(), info.style | WS_CLIPCHILDREN,
                              info.x, info.y, info.width, info.height, info.parent_window,
                              info.menu, GetModuleHandleW(nullptr), state);
  if (!attached) delete state;
  return hwnd;
}

}  // namespace engine
