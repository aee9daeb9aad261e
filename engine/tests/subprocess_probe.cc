// A program as the client is one: it hands its start to CefExecuteProcess
// and writes what its application saw to the file --probe-out names.
#include <windows.h>

#include <cstdio>

#include "include/cef_app.h"

namespace {

class ProbeApp : public CefApp {
 public:
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override {
    const std::wstring out = command_line->GetSwitchValue("probe-out").ToWString();
    if (FILE* file = _wfopen(out.c_str(), L"wb")) {
      std::fprintf(file, "%s", process_type.ToString().c_str());
      std::fclose(file);
    }
  }
  IMPLEMENT_REFCOUNTING(ProbeApp);
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  CefRefPtr<ProbeApp> app = new ProbeApp();
  const int result = CefExecuteProcess(CefMainArgs(instance), app.get(), nullptr);
  // The browser process would go on here; the probe reports it with 100.
  return result >= 0 ? result : 100;
}
