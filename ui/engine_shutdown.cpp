/*
 * Runs the engine's shutdown at most once, guarded by a flag and called through a replaceable
 * function pointer.
 */
#include "ui/engine_shutdown.h"

#include "browser/simple_handler.h"
#include "include/cef_app.h"

namespace {
void (*g_engineShutdown)() = CefShutdown;
bool g_bEngineShutDown = false;
}  // namespace

void ShutdownEngineOnce() {
  if (g_bEngineShutDown) return;
  // Set before the browsers are closed, so a call arriving during the shutdown returns at once.
  g_bEngineShutDown = true;
  g_simpleHandler->CloseAllBrowsers(true);
  g_engineShutdown();
}

bool IsEngineShutDown() noexcept { return g_bEngineShutDown; }

void SetEngineShutdownForTesting(void (*shutdown)()) {
  g_engineShutdown = shutdown ? shutdown : CefShutdown;
  g_bEngineShutDown = false;
}
