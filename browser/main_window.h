#pragma once

#include <windows.h>

#include <atomic>

// The login window's handle, the one receiver of the enter-game message. The entry point stores it
// once on the main thread right after the login window exists; the client handler reads it on the
// engine's UI thread, possibly while the login window is still being created, hence atomic.
extern std::atomic<HWND> g_hMainWnd;

// The message that announces the game to the login window: wParam 0, lParam the address of the
// navigation's NUL-terminated UTF-16 URL, valid only while the message is handled. Sent, not
// posted, from the engine's UI thread. ui/ knows it as WM_ENTER_GAME and checks that both agree.
inline constexpr UINT kEnterGameMessage = WM_USER + 1004;
