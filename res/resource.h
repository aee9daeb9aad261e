#pragma once
// The application icon: window, taskbar and tray icon.
#define IDI_VELMORA 106
