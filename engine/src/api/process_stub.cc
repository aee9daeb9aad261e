// Temporary: the process-level entry points before the engine core lands.
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_task.h"

#include "api/command_line_impl.h"

int CefExecuteProcess(const CefMainArgs&, CefRefPtr<CefApp> application, void*) {
  CefRefPtr<engine::CommandLineImpl> line = engine::ProcessCommandLine();
  // Without a "type" switch this is the browser process, and -1 tells the caller to carry on with
  // its own start-up.
  if (!line->HasSwitch("type")) return -1;
  if (application) {
    // The application gets a copy, so switches it adds or changes there do not end up in the line
    // the engine goes on reading.
    CefRefPtr<CefCommandLine> copy = line->Copy();
    application->OnBeforeCommandLineProcessing(line->GetSwitchValue("type"), copy);
  }
  // Zero or more means a child process that is done: the caller is to exit with this code.
  return 0;
}

bool CefInitialize(const CefMainArgs&, const CefSettings&, CefRefPtr<CefApp>, void*) {
  return false;
}
void CefShutdown() {}
void CefRunMessageLoop() {}
void CefQuitMessageLoop() {}
void CefDoMessageLoopWork() {}
bool CefCurrentlyOn(CefThreadId) { return false; }
bool CefPostTask(CefThreadId, CefRefPtr<CefTask>) { return false; }
bool CefPostDelayedTask(CefThreadId, CefRefPtr<CefTask>, int64) { return false; }

bool CefBrowserHost::CreateBrowser(const CefWindowInfo&, CefRefPtr<CefClient>, const CefString&,
                                   const CefBrowserSettings&, CefRefPtr<CefRequestContext>) {
  return false;
}

// Null reaches clients too, through BrowserImpl::GetRequestContext.
CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() { return nullptr; }
