#pragma once

#include <windows.h>

#include "app/simple_app.h"

// Exit code of a run whose login window could not be created.
inline constexpr int kExitNoLoginWindow = 1;

// The browser process's run: starts the engine, shows the login window modally until it closes and
// shuts the engine down once. Returns the process's exit code. Main thread; COM is initialised.
[[nodiscard]] int RunBrowserProcess(HINSTANCE hInstance, const CefMainArgs& mainArgs,
                                    CefRefPtr<SimpleApp> app);
