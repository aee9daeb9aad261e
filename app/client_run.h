#pragma once

#include <windows.h>

#include "app/simple_app.h"

// Exit codes of a run that could not begin: the login window could not be created, a skin file
// is broken, the profile folder cannot be written. The last two are told to the player first.
inline constexpr int kExitNoLoginWindow = 1;
inline constexpr int kExitBrokenSkin = 2;
inline constexpr int kExitProfileUnusable = 3;

// The client's run, in the process the player started (not in one of the engine's sub-processes):
// checks the skins and the profile folder, starts the engine, shows the login window modally until
// it closes and shuts the engine down once. Returns the process's exit code. Main thread; COM is
// initialised.
[[nodiscard]] int RunClient(HINSTANCE hInstance, const CefMainArgs& mainArgs,
                            CefRefPtr<SimpleApp> app);
