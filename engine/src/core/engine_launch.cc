// Engine: finding the browser once, and starting it with its pipe.
#include <shlobj.h>

#include "api/command_line_impl.h"
#include "base/dpi.h"
#include "core/engine.h"
#include "common/log.h"
#include "common/text.h"
#include "devtools/command_line_split.h"
#include "launch/host_path.h"
#include "launch/system_discovery.h"

namespace engine {

namespace {

// GetTempPathW's result ends in a backslash, so the name is joined straight on. Process id and
// tick count keep runs apart: process 4120 at tick 98765 gets velmora-engine-4120-98765.
std::wstring TemporaryUserDataDir() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"velmora-engine-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetTickCount64());
}

// Gives a line the application may change without touching the process's own. With arguments
// disabled it carries just the program, so no switch from the process's command line is passed on.
CefRefPtr<CommandLineImpl> ProgramCommandLine(const CefSettings& settings) {
  if (settings.command_line_args_disabled) {
    CefRefPtr<CommandLineImpl> line = new CommandLineImpl();
    line->SetProgram(ProcessCommandLine()->GetProgram());
    return line;
  }
  CefRefPtr<CefCommandLine> copy = ProcessCommandLine()->Copy();
  return static_cast<CommandLineImpl*>(copy.get());
}

std::wstring Text(const cef_string_t& text) { return CefString(&text).ToWString(); }

}  // namespace

bool Engine::PrepareLaunch(const CefSettings& settings, CefRefPtr<CefApp> application) {
  VELMORA_CHECK_ON(main_thread_);
  CefRefPtr<CommandLineImpl> line = ProgramCommandLine(settings);
  // Comes before switch_words() is read below, so that switches the application adds or removes
  // here count for the launch.
  if (application) application->OnBeforeCommandLineProcessing(CefString(), line.get());

  const DiscoveryEnvironment environment = CurrentDiscoveryEnvironment();
  browser_program_ = FindBrowser(environment, CandidateExists);
  if (!browser_program_) {
    // Filled before MakeUnavailable, whose notice lists these places.
    searched_places_ = SearchedPlaces(environment);
    MakeUnavailable(environment.browser_override.empty()
                        ? L"No web browser was found on this computer."
                        : L"The browser that VELMORA_BROWSER names was not found: " +
                              environment.browser_override);
    return false;
  }

  const std::wstring cache_path = Text(settings.cache_path);
  // Shutdown deletes the folder when this is true, so it must stay false for a cache path the
  // caller named.
  owns_user_data_dir_ = cache_path.empty();
  user_data_dir_ = owns_user_data_dir_ ? TemporaryUserDataDir() : cache_path;
  // The shell's folder calls, not std::filesystem, whose streams and
  // locales would be a fifth of the program.
  SHCreateDirectoryExW(nullptr, user_data_dir_.c_str(), nullptr);

  // A browser that has a host path gets the folder in that form too; if the conversion yields
  // nothing, the path goes as it is.
  launch_options_.user_data_dir = browser_program_->host_path
                                      ? ToHostPath(user_data_dir_).value_or(user_data_dir_)
                                      : user_data_dir_;
  launch_options_.locale = Text(settings.locale);
  launch_options_.user_agent = Text(settings.user_agent);
  launch_options_.ignore_certificate_errors = settings.ignore_certificate_errors != 0;
  launch_options_.program_switches = line->switch_words();
  launch_options_.extra_switches = SplitCommandLine(EnvironmentValue(L"VELMORA_BROWSER_ARGS"));
  return true;
}

void Engine::LaunchBrowser() {
  VELMORA_CHECK_ON(callback_thread_);
  // Shutdown may have changed the state between the post and this run.
  if (state_ != State::kStarting) return;
  velmora::Result<LaunchedBrowser> launched =
      StartBrowserProcess(*browser_program_, [this](bool run_as_root) {
        // Works on a copy, so launch_options_ stays as PrepareLaunch left it for a later restart.
        BrowserLaunchOptions options = launch_options_;
        options.run_as_root = run_as_root;
        // The windows open on the primary monitor: their frames are drawn at its scale, and so
        // shown pixel for pixel there.
        browser_dpi_ = velmora::PrimaryMonitorDpi();
        options.device_scale_factor = velmora::ScaleFactor(browser_dpi_);
        return BrowserSwitches(options);
      });
  if (!launched) {
    MakeUnavailable(launched.error());
    return;
  }
  process_ = std::move(launched->process);
  // The loss callback keeps its own number: once DropConnection has moved the count on, a late
  // call from this connection no longer matches and is ignored.
  const int connection = ++connection_count_;
  connection_ = DevToolsConnection::Open(
      callback_thread_, std::move(launched->pipe),
      [this, connection] {
        if (connection == connection_count_) OnConnectionLost();
      },
      TakesEvent);
  if (!connection_) {
    // process_ stays set here; Restart or Shutdown stops it.
    MakeUnavailable(L"The engine could not start its thread.");
    return;
  }
  OnConnected();
}

}  // namespace engine
