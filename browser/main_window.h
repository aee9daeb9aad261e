#pragma once

#include <windows.h>

#include <atomic>

// The login window's handle, the one receiver of WM_ENTER_GAME. The entry point stores it
// once on the main thread right after the login window exists; the client handler reads it on the
// engine's UI thread, possibly while the login window is still being created, hence atomic.
extern std::atomic<HWND> g_hMainWnd;
