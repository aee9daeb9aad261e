#pragma once

#include <windows.h>

#include <string>

#include "base/result.h"

// The browser keeps the player's cookies and cache in the profile folder; on a full disk or in a
// folder it may not write it stops right after it starts, and its own words would blame the
// browser. So the folder is tried first. Main thread.

// Creates `folder` when it is missing, then writes a small file in it, flushes and deletes it. When
// a step fails, what the player reads (ProfileFolderMessage of that step's Windows error).
velmora::Result<void> ProbeProfileFolder(const std::wstring& folder);

// What the player reads when the probe failed with `error`: the folder, the cause and what to do.
// Pure.
[[nodiscard]] std::wstring ProfileFolderMessage(const std::wstring& folder, DWORD error);
