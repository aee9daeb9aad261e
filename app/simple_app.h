#pragma once

#include "include/cef_app.h"

// The application object handed to the engine in every process. It adds the plug-in switches to
// each process's command line and is its own browser-process handler, which does nothing: browsers
// are made by the windows that show them.
//
// The engine's same-origin policy stays on: turning web security off would let any page shown in
// the client, third-party frames included, read the portal's pages with the player's cookies.
//
// Threads: OnBeforeCommandLineProcessing runs on the main thread, inside CefExecuteProcess or
// CefInitialize. The reference count is atomic; the engine holds references from its own threads.
class SimpleApp : public CefApp, public CefBrowserProcessHandler {
 public:
  SimpleApp() = default;
  SimpleApp(const SimpleApp&) = delete;
  SimpleApp& operator=(const SimpleApp&) = delete;

  // Same switches in the browser process and in every kind of sub-process.
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }

 private:
  IMPLEMENT_REFCOUNTING(SimpleApp);
};
