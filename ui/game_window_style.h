#pragma once

#include <windows.h>

// Window styles of the game window and its full-screen bar.

// The game window in normal mode, and the state that leaving full screen returns to: no style is
// saved on entry.
inline constexpr DWORD kGameWindowStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS |
                                          WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU |
                                          WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD kGameWindowExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

// Full screen: no caption and no frame. Without WS_VISIBLE; the layout shows the window again.
inline constexpr DWORD kFullScreenStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// The bar takes the game window's style; as a tool window it has no taskbar button.
inline constexpr DWORD kFullScreenBarStyle = kGameWindowStyle;
inline constexpr DWORD kFullScreenBarExStyle = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
