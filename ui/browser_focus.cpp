#include "ui/browser_focus.h"

#include "browser/simple_handler.h"
#include "include/cef_browser.h"

void GiveBrowserTheKeyboard(HWND window, const CefRefPtr<SimpleHandler>& handler) {
  if (GetFocus() != window) return;
  const CefRefPtr<CefBrowser> browser = handler->GetFirstBrowser();
  if (const CefRefPtr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr)
    host->SetFocus(true);
}
