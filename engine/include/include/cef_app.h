// CefApp and the engine's process-level functions.
//
// CefExecuteProcess, CefInitialize and CefShutdown are called on the
// program's main thread. With `multi_threaded_message_loop` set the engine
// runs its own UI thread, where every handler callback runs; the main thread
// never runs an engine message loop and never waits for that thread, except
// in CefShutdown, which keeps serving sent messages while it waits.
#ifndef CEF_INCLUDE_CEF_APP_H_
#define CEF_INCLUDE_CEF_APP_H_

#include "include/cef_base.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_command_line.h"
#include "include/cef_render_process_handler.h"
#include "include/cef_resource_bundle_handler.h"
#include "include/cef_scheme.h"

class CefApp;

// For a process started with a "--type=" switch (one of the engine's
// sub-processes): lets `application` see its command line, then returns the
// sub-process's exit code, 0 or more; the caller ends the process with it.
// In the browser process it returns -1 at once.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info);

// Starts the engine: lets `application` see the browser's command line, finds
// an installed browser and starts it. Returns false when no browser is found
// or it does not start; browsers requested afterwards are then never created.
// Returns without waiting for the connection to the browser.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info);

// Closes every browser and ends the browser process; returns within a few
// seconds even if the browser does not answer. Call once, on the thread that
// called CefInitialize.
void CefShutdown();

// The engine's message loop for programs without their own: runs the calling
// thread's messages until CefQuitMessageLoop.
void CefRunMessageLoop();
void CefQuitMessageLoop();
void CefDoMessageLoopWork();

class CefApp : public virtual CefBase {
 public:
  // Called before the engine reads its command line: in the browser process
  // inside CefInitialize (empty `process_type`), in a sub-process inside
  // CefExecuteProcess. Switches added here reach the browser.
  virtual void OnBeforeCommandLineProcessing(const CefString& process_type,
                                             CefRefPtr<CefCommandLine> command_line) {}
  virtual void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) {}
  virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

#endif  // CEF_INCLUDE_CEF_APP_H_
