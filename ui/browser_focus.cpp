/*
 * Hands keyboard focus from a window to the browser inside it.
 */
#include "ui/browser_focus.h"

#include "browser/simple_handler.h"
#include "include/cef_browser.h"

void GiveBrowserTheKeyboard(HWND window, const CefRefPtr<SimpleHandler>& handler) {
  // GetFocus and GetActiveWindow answer for the calling thread's message queue, so the window must
  // belong to that thread.
  const HWND focus = GetFocus();
  if (GetActiveWindow() != window || IsIconic(window) || (focus != window && focus != nullptr))
    return;
  if (const CefRefPtr<CefBrowserHost> host = handler->GetFirstBrowserHost()) host->SetFocus(true);
}
