#include "view/view_input.h"

#include <windowsx.h>

#include "base/dpi.h"
#include "view/clipboard.h"
#include "view/window_tasks.h"

namespace engine {

namespace {

constexpr WPARAM kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;

Modifiers CurrentModifiers() {
  return {GetKeyState(VK_MENU) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0,
          GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0};
}

bool IsPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

bool IsRelease(UINT message) {
  return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP ||
         message == WM_XBUTTONUP;
}

bool IsXButton(UINT message) {
  return message == WM_XBUTTONDOWN || message == WM_XBUTTONUP || message == WM_XBUTTONDBLCLK;
}

// The client area's mouse messages, from WM_MOUSEMOVE to the horizontal wheel, and the leave.
bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL) || message == WM_MOUSELEAVE;
}

WheelSettings CurrentWheelSettings(HWND hwnd, UINT dpi) {
  WheelSettings settings;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &settings.lines_per_notch, 0);
  SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &settings.chars_per_notch, 0);
  RECT client;
  GetClientRect(hwnd, &client);
  settings.page_width = PageLength(client.right, dpi);
  settings.page_height = PageLength(client.bottom, dpi);
  return settings;
}

// The character the key types on the player's layout, without Ctrl and Alt
// (Ctrl+A's key is "a"), for the DOM key of character keys.
std::wstring TypedCharacter(WPARAM virtual_key, LPARAM lparam) {
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return {};
  state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_RCONTROL] = 0;
  state[VK_MENU] = state[VK_LMENU] = state[VK_RMENU] = 0;
  wchar_t typed[4] = {};
  const UINT scan_code = (lparam >> 16) & 0xFF;
  // Flag 4: leave the keyboard's dead-key state alone.
  const int length = ToUnicode(static_cast<UINT>(virtual_key), scan_code, state, typed, 4, 4);
  if (length <= 0 || typed[0] < L' ') return {};
  return std::wstring(typed, static_cast<size_t>(length));
}

// Synthetic key messages may carry no scan code; the layout knows it.
LPARAM WithScanCode(WPARAM virtual_key, LPARAM lparam) {
  if ((lparam >> 16) & 0xFF) return lparam;
  const UINT scan_code = MapVirtualKeyW(static_cast<UINT>(virtual_key), MAPVK_VK_TO_VSC_EX);
  LPARAM with = lparam | static_cast<LPARAM>((scan_code & 0xFF) << 16);
  if ((scan_code & 0xFF00) == 0xE000) with |= 1 << 24;
  return with;
}

}  // namespace

KeyShortcut ShortcutFor(WPARAM virtual_key, const Modifiers& modifiers) {
  const bool only_control = modifiers.control && !modifiers.alt && !modifiers.shift;
  const bool only_shift = modifiers.shift && !modifiers.alt && !modifiers.control;
  if ((virtual_key == 'V' && only_control) || (virtual_key == VK_INSERT && only_shift))
    return KeyShortcut::kPaste;
  if (virtual_key == VK_F5 && !modifiers.alt)
    return modifiers.control || modifiers.shift ? KeyShortcut::kReloadIgnoringCache
                                                : KeyShortcut::kReload;
  const bool only_alt = modifiers.alt && !modifiers.control && !modifiers.shift;
  if ((virtual_key == VK_LEFT && only_alt) || virtual_key == VK_BROWSER_BACK)
    return KeyShortcut::kBack;
  if ((virtual_key == VK_RIGHT && only_alt) || virtual_key == VK_BROWSER_FORWARD)
    return KeyShortcut::kForward;
  return KeyShortcut::kNone;
}

std::optional<LRESULT> ViewInput::Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                         ViewEvents& events) {
  const ImeInput::Send send = [&events](InputCommand command) {
    events.OnViewInput(command.method, command.params);
  };
  if (auto handled = ime_.Handle(hwnd, message, wparam, lparam, send)) return handled;
  switch (message) {
    case WM_KILLFOCUS:
      ime_.Cancel(hwnd, send);
      ReleasePointer(hwnd, events);
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor(lparam)) return TRUE;
      return std::nullopt;
    case kSetPointerLock:
      if (wparam) {
        LockPointer(hwnd, events);
      } else {
        UnlockPointer(hwnd);
      }
      return 0;
    case kSetPageCursor:
      UseCursor(hwnd, reinterpret_cast<HCURSOR>(lparam));
      image_cursor_.reset();
      return 0;
    case kSetPageImageCursor: {
      velmora::UniqueIcon image(reinterpret_cast<HCURSOR>(lparam));
      UseCursor(hwnd, image.get());
      // The one shown before goes only once it is no longer the cursor.
      image_cursor_ = std::move(image);
      return 0;
    }
    case kSetPageCaret:
      ime_.SetCaret(hwnd, ToWindow({GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam),
                                    GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)},
                                   velmora::WindowDpi(hwnd)));
      return 0;
    case WM_CHAR:
      if (auto command = TranslateChar(wparam, CurrentModifiers(), pending_high_surrogate_))
        events.OnViewInput(command->method, command->params);
      return 0;
    case WM_SYSCHAR:
      return 0;  // no menu to open, and no beep
    default:
      break;
  }
  if (auto handled = HandleMouse(hwnd, message, wparam, lparam, events)) return handled;
  return HandleKey(hwnd, message, wparam, lparam, events);
}

std::optional<LRESULT> ViewInput::HandleMouse(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                              ViewEvents& events) {
  // Every message the window does not take itself passes here: only the mouse's pay for the
  // keyboard's state and the DPI.
  if (!IsMouseMessage(message)) return std::nullopt;
  const Modifiers modifiers = CurrentModifiers();
  // The page's CSS pixels are the window's at its DPI; the page reads them.
  const UINT dpi = velmora::WindowDpi(hwnd);
  if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) {
    POINT at = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ScreenToClient(hwnd, &at);
    if (auto command = TranslateWheel(message, wparam, ToPage(at, dpi), modifiers,
                                      CurrentWheelSettings(hwnd, dpi)))
      events.OnViewInput(command->method, command->params);
    return 0;
  }
  if (message == WM_MOUSELEAVE) {
    tracking_leave_ = false;
    // Off the page: its hover effects end, as when the mouse leaves a browser. A held pointer
    // never leaves.
    if (lock_) return 0;
    if (auto command = TranslateMouse(WM_MOUSEMOVE, 0, {-1, -1}, modifiers, mouse_))
      events.OnViewInput(command->method, command->params);
    return 0;
  }
  POINT at = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  if (lock_ && message == WM_MOUSEMOVE) {
    const std::optional<POINT> moved = lock_->Move(at);
    if (!moved) return 0;  // back at the centre, where the window put it
    HoldCursorAtCentre(hwnd);
    at = *moved;
  } else if (lock_) {
    at = lock_->page();
  }
  std::optional<InputCommand> command =
      TranslateMouse(message, wparam, ToPage(at, dpi), modifiers, mouse_);
  if (!command) return std::nullopt;
  last_point_ = at;
  if (IsPress(message)) {
    // Typing goes to the page that was clicked; a drag keeps the mouse.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    SetCapture(hwnd);
  }
  if (message == WM_MOUSEMOVE && !tracking_leave_) {
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd, 0};
    tracking_leave_ = TrackMouseEvent(&track) != FALSE;
  }
  events.OnViewInput(command->method, command->params);
  if (IsRelease(message) && (wparam & kAnyButton) == 0 && GetCapture() == hwnd) ReleaseCapture();
  // X buttons say TRUE, or Windows turns them into back and forward commands.
  return IsXButton(message) ? TRUE : 0;
}

std::optional<LRESULT> ViewInput::HandleKey(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                            ViewEvents& events) {
  if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN &&
      message != WM_SYSKEYUP)
    return std::nullopt;
  const Modifiers modifiers = CurrentModifiers();
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  // Escape lets a held pointer go, and the page does not see it, as in a browser.
  if (lock_ && down && wparam == VK_ESCAPE) {
    ReleasePointer(hwnd, events);
    return 0;
  }
  const KeyShortcut shortcut = down ? ShortcutFor(wparam, modifiers) : KeyShortcut::kNone;
  if (shortcut == KeyShortcut::kPaste) {
    if (auto text = ReadClipboardText(hwnd)) events.OnViewPaste(*text);
  }
  const LPARAM with_scan_code = WithScanCode(wparam, lparam);
  if (auto command = TranslateKey(message, wparam, with_scan_code, modifiers,
                                  TypedCharacter(wparam, with_scan_code)))
    events.OnViewInput(command->method, command->params);
  const bool repeat = (lparam & (1 << 30)) != 0;
  if ((shortcut == KeyShortcut::kReload || shortcut == KeyShortcut::kReloadIgnoringCache) &&
      !repeat) {
    events.OnViewInput("Page.reload",
                       {{"ignoreCache", shortcut == KeyShortcut::kReloadIgnoringCache}});
  }
  // Keys reach the page as key downs the browser keeps none of for itself (TranslateKey), its
  // history keys among them: those are the engine's, as F5 is.
  if ((shortcut == KeyShortcut::kBack || shortcut == KeyShortcut::kForward) && !repeat) {
    events.OnViewInput(
        "Runtime.evaluate",
        {{"expression", shortcut == KeyShortcut::kBack ? "history.back()" : "history.forward()"}});
  }
  // Alt+F4 still closes the top-level window.
  if (message == WM_SYSKEYDOWN && wparam == VK_F4) return std::nullopt;
  return 0;
}

void ViewInput::UseCursor(HWND hwnd, HCURSOR cursor) {
  cursor_ = cursor;
  POINT at;
  if (GetCursorPos(&at) && WindowFromPoint(at) == hwnd) SetCursor(cursor_);
}

bool ViewInput::OnSetCursor(LPARAM lparam) {
  if (LOWORD(lparam) != HTCLIENT) return false;
  SetCursor(lock_ ? nullptr : cursor_);
  return true;
}

void ViewInput::LockPointer(HWND hwnd, ViewEvents& events) {
  if (lock_) return;
  // Only the window with the keyboard holds the pointer; the page hears that it lost it.
  if (GetFocus() != hwnd) {
    events.OnViewPointerReleased();
    return;
  }
  GetCursorPos(&cursor_before_lock_);
  lock_.emplace(last_point_, POINT{});
  OnResized(hwnd);
  SetCursor(nullptr);
}

void ViewInput::OnResized(HWND hwnd) {
  if (!lock_) return;
  RECT client;
  GetClientRect(hwnd, &client);
  lock_.emplace(lock_->page(), POINT{client.right / 2, client.bottom / 2});
  RECT on_screen = client;
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&on_screen), 2);
  ClipCursor(&on_screen);
  HoldCursorAtCentre(hwnd);
}

void ViewInput::HoldCursorAtCentre(HWND hwnd) {
  POINT centre = lock_->centre();
  ClientToScreen(hwnd, &centre);
  SetCursorPos(centre.x, centre.y);
}

void ViewInput::UnlockPointer(HWND hwnd) {
  if (!lock_) return;
  lock_.reset();
  ClipCursor(nullptr);
  SetCursorPos(cursor_before_lock_.x, cursor_before_lock_.y);
  if (WindowFromPoint(cursor_before_lock_) == hwnd) SetCursor(cursor_);
}

void ViewInput::ReleasePointer(HWND hwnd, ViewEvents& events) {
  if (!lock_) return;
  UnlockPointer(hwnd);
  events.OnViewPointerReleased();
}

}  // namespace engine
