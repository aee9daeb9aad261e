#include "app/client_run.h"

#include <memory>

#include "UIlib.h"
#include "app/app_data_path.h"
#include "app/profile_check.h"
#include "app/skin_check.h"
#include "base/dpi.h"
#include "base/log.h"
#include "base/show_watch.h"
#include "browser/main_window.h"
#include "res/resource.h"
#include "ui/engine_shutdown.h"
#include "ui/form_login.h"
#include "ui/skin_files.h"

namespace {

// A few seconds: the client shows its login window in well under one, and a cold start on a busy
// machine in about three.
constexpr DWORD kLoginWindowBoundMs = 5000;

// Before any window of the program exists: the box stands alone.
void TellPlayer(const std::wstring& message) {
  MessageBoxW(nullptr, message.c_str(), L"Velmora", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void StartEngine(const CefMainArgs& mainArgs, CefRefPtr<SimpleApp> app,
                 const std::wstring& profileFolder) {
  CefSettings settings;
  settings.multi_threaded_message_loop = 1;
  CefString(&settings.cache_path) = profileFolder;
  CefString(&settings.locale) = "zh-CN";
  // Not checked: without the engine the login window still shows, and its browser never comes up.
  (void)CefInitialize(mainArgs, settings, app.get(), nullptr);
}

}  // namespace

int RunClient(HINSTANCE hInstance, const CefMainArgs& mainArgs, CefRefPtr<SimpleApp> app) {
  velmora::ShowWatch watch("app", "the login window", "the start", kLoginWindowBoundMs);
  // The browser is the slowest to come up, so it starts first, with only the profile it needs
  // checked before it; the skins are read while it starts, and a broken one ends it again.
  watch.Step("checking the profile folder");
  const std::wstring profileFolder = GetAppDataPath();
  if (const velmora::Result<void> probe = ProbeProfileFolder(profileFolder); !probe) {
    watch.Step("telling the player that the profile folder is unusable");
    TellPlayer(probe.error());
    return kExitProfileUnusable;
  }
  watch.Step("starting the engine");
  StartEngine(mainArgs, app, profileFolder);
  watch.Step("checking the skins");
  DuiLib::CPaintManagerUI::SetInstance(hInstance);
  DuiLib::CPaintManagerUI::SetResourcePath(DuiLib::CPaintManagerUI::GetInstancePath() + L"skin");
  // The login window opens on the primary monitor, and the game window where the login window is.
  if (const auto broken = FindBrokenSkin(kAllSkins, velmora::PrimaryMonitorDpi())) {
    ShutdownEngineOnce();
    watch.Step("telling the player that a skin is broken");
    TellPlayer(BrokenSkinMessage(*broken));
    return kExitBrokenSkin;
  }

  watch.Step("making the login window");
  auto login = std::make_unique<CDuiFormLogin>();
  const HWND hLogin = login->Create(nullptr, L"Velmora", WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                    WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
  if (hLogin == nullptr) {
    // No window means no loop to run and no way for the player to end the run.
    velmora::Log("app", "the login window could not be made; the run ends");
    ShutdownEngineOnce();
    return kExitNoLoginWindow;
  }
  g_hMainWnd = hLogin;
  SendMessageW(hLogin, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(LoadIconW(hInstance, MAKEINTRESOURCEW(IDI_VELMORA))));
  watch.Shown();
  login->ShowModal();
  // The close button has shut the engine down already; Alt+F4, the system menu or the taskbar have
  // not.
  ShutdownEngineOnce();
  return 0;
}
