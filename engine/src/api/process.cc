// The engine's process-level functions and the few global objects of its API.
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_context.h"
#include "include/cef_task.h"

#include <atomic>

#include "api/command_line_impl.h"
#include "core/engine.h"

namespace {

class GlobalRequestContext : public CefRequestContext {
 public:
  bool IsSame(CefRefPtr<CefRequestContext> other) override { return other.get() == this; }
  bool IsGlobal() override { return true; }
  IMPLEMENT_REFCOUNTING(GlobalRequestContext);
};

std::atomic<DWORD> g_message_loop_thread{0};

}  // namespace

int CefExecuteProcess(const CefMainArgs&, CefRefPtr<CefApp> application, void*) {
  CefRefPtr<engine::CommandLineImpl> line = engine::ProcessCommandLine();
  if (!line->HasSwitch("type")) return -1;
  // Chromium runs its own sub-processes; one started as ours has nothing to
  // do beyond letting the application see its command line.
  if (application) {
    application->OnBeforeCommandLineProcessing(line->GetSwitchValue("type"), line->Copy());
  }
  return 0;
}

bool CefInitialize(const CefMainArgs&, const CefSettings& settings, CefRefPtr<CefApp> application,
                   void*) {
  return engine::Engine::Get().Initialize(settings, application);
}

void CefShutdown() { engine::Engine::Get().Shutdown(); }

void CefRunMessageLoop() {
  g_message_loop_thread = GetCurrentThreadId();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  g_message_loop_thread = 0;
}

void CefQuitMessageLoop() {
  if (const DWORD thread = g_message_loop_thread) PostThreadMessageW(thread, WM_QUIT, 0, 0);
}

void CefDoMessageLoopWork() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool CefCurrentlyOn(CefThreadId threadId) {
  return threadId == TID_UI && engine::Engine::Get().OnCallbackThread();
}

bool CefPostTask(CefThreadId, CefRefPtr<CefTask> task) {
  return task && engine::Engine::Get().Post([task] { task->Execute(); });
}

bool CefPostDelayedTask(CefThreadId, CefRefPtr<CefTask> task, int64 delay_ms) {
  return task &&
         engine::Engine::Get().PostDelayed([task] { task->Execute(); },
                                           static_cast<unsigned>(std::max<int64>(delay_ms, 0)));
}

// The browser settings are not applied: DevTools sets none of them per page, and Chromium's own
// (local storage on, file URLs kept apart) are what a web page needs.
bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                                   const CefString& url, const CefBrowserSettings&,
                                   CefRefPtr<CefRequestContext>) {
  return engine::Engine::Get().CreateBrowser(windowInfo, client, url.ToString());
}

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  static CefRefPtr<CefRequestContext> context = new GlobalRequestContext();
  return context;
}
