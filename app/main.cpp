// The one executable is the browser process the user starts and every sub-process the engine
// starts from it.

#include <windows.h>
#include <ole2.h>

#include <string>

#include "app/client_run.h"
#include "app/simple_app.h"
#include "app/single_instance.h"
#include "base/log.h"
#include "include/cef_app.h"

namespace {

// A second start shows nothing of its own: the log says which client it handed over to.
void TellOfTheRunningClient(DWORD processId) {
  const std::string client = "another Velmora runs (process " + std::to_string(processId) + ")";
  velmora::Log("app", BringClientToFront(processId)
                          ? client + ": its window is brought to the front"
                          : client + " and shows no window yet, or no longer: this start ends");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
  (void)CoInitialize(nullptr);
  (void)OleInitialize(nullptr);

  const CefMainArgs mainArgs(hInstance);
  CefRefPtr<SimpleApp> app = new SimpleApp;
  // A sub-process does its work here and ends with the engine's code; COM stays as it is.
  const int subProcessExitCode = CefExecuteProcess(mainArgs, app.get(), nullptr);
  if (subProcessExitCode >= 0) return subProcessExitCode;

  int exitCode = 0;
  {
    // Decided before the settings, the cache folder and the engine, so that a second start never
    // brings up a second engine on the same profile.
    const SingleInstance instance;
    if (instance.IsFirst()) {
      exitCode = RunClient(hInstance, mainArgs, app);
    } else {
      TellOfTheRunningClient(instance.RunningClientProcessId());
    }
  }
  CoUninitialize();
  return exitCode;
}
