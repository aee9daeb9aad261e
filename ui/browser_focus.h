#pragma once

#include <windows.h>

#include "include/cef_base.h"

class SimpleHandler;

// Windows' rule for a window with one main child, kept for a window around a browser: whenever the
// window is the active one with the keyboard on itself or nowhere (it became active, was restored
// from its taskbar button, or its browser has just come up in it), it hands the keyboard on to its
// browser, so that the page takes keys at once, as a browser's front tab does. Nothing while the
// keyboard is elsewhere, the window is minimised or no browser is registered. Main thread.
void GiveBrowserTheKeyboard(HWND window, const CefRefPtr<SimpleHandler>& handler);
