// Watches the client's windows from outside and reports each change with its
// wall-clock time, for the start-up and enter-game figures of the benchmarks.
// Main thread of the probe only.
#pragma once

#include <string>

namespace probe {

// Unix time in milliseconds, comparable with the clock of host programs.
[[nodiscard]] double UnixMilliseconds();

// Prints one "change" record whenever a top-level window of topClass or one
// of its browser children appears, shows, hides, changes its text or its
// paint (uniform or not, mean colour), until milliseconds have passed.
void WatchWindows(const std::wstring& topClass, const std::wstring& browserClass,
                  long milliseconds);

}  // namespace probe
