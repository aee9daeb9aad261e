#pragma once

// The run's one engine shutdown, whichever way the login window was closed: the close button asks
// for it inside the modal loop, the entry point after the loop. Closes the login browser first and
// then shuts the engine down; later calls do nothing. Main thread only.
void ShutdownEngineOnce();

// Whether ShutdownEngineOnce has run.
[[nodiscard]] bool IsEngineShutDown() noexcept;

// Replaces the engine's shutdown (null: the real one) and forgets an earlier shutdown.
void SetEngineShutdownForTesting(void (*shutdown)());
