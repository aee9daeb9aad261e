#include "core/engine.h"

#include <fstream>

#include "api/command_line_impl.h"
#include "core/log.h"
#include "core/text.h"
#include "devtools/command_line_split.h"
#include "launch/browser_switches.h"
#include "launch/host_path.h"
#include "launch/system_discovery.h"
#include "view/browser_notice.h"

namespace engine {

namespace {

constexpr int kPortPollMs = 25;
constexpr int kPortPollAttempts = 600;  // 15 s for a cold start on a slow machine
constexpr unsigned kPopupCloseMs = 2000;

std::filesystem::path TemporaryUserDataDir() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::filesystem::path(temp) /
         (L"velmora-engine-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(GetTickCount64()));
}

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

Engine& Engine::Get() {
  static Engine* engine = new Engine();  // lives to the end of the process
  return *engine;
}

bool Engine::Initialize(const CefSettings& settings, CefRefPtr<CefApp> application) {
  if (state_ != State::kOff) return false;
  application_ = application;
  if (!PrepareLaunch(settings, application) || !LaunchBrowser()) return false;
  if (!ui_thread_.Start()) {
    MakeUnavailable(L"The engine could not start its thread.");
    return false;
  }
  state_ = State::kStarting;
  Post([this] { WaitForDevToolsPort(kPortPollAttempts); });
  return true;
}

bool Engine::PrepareLaunch(const CefSettings& settings, CefRefPtr<CefApp> application) {
  CefRefPtr<CommandLineImpl> line = ProgramCommandLine(settings);
  if (application) application->OnBeforeCommandLineProcessing(CefString(), line.get());

  const DiscoveryEnvironment environment = CurrentDiscoveryEnvironment();
  browser_program_ = FindBrowser(environment, CandidateExists);
  if (!browser_program_) {
    MakeUnavailable(environment.browser_override.empty()
                        ? L"No web browser was found on this computer."
                        : L"The browser that VELMORA_BROWSER names was not found: " +
                              environment.browser_override);
    return false;
  }

  const std::wstring cache_path = Text(settings.cache_path);
  owns_user_data_dir_ = cache_path.empty();
  user_data_dir_ = owns_user_data_dir_ ? TemporaryUserDataDir() : std::filesystem::path(cache_path);
  std::error_code ignored;
  std::filesystem::create_directories(user_data_dir_, ignored);

  launch_options_.user_data_dir =
      browser_program_->host_path
          ? ToHostPath(user_data_dir_.wstring()).value_or(user_data_dir_.wstring())
          : user_data_dir_.wstring();
  launch_options_.locale = Text(settings.locale);
  launch_options_.user_agent = Text(settings.user_agent);
  launch_options_.ignore_certificate_errors = settings.ignore_certificate_errors != 0;
  launch_options_.program_switches = line->switch_words();
  launch_options_.extra_switches = SplitCommandLine(EnvironmentValue(L"VELMORA_BROWSER_ARGS"));
  return true;
}

bool Engine::LaunchBrowser() {
  // A port file left by an earlier run would point at a browser long gone.
  std::error_code ignored;
  std::filesystem::remove(user_data_dir_ / L"DevToolsActivePort", ignored);
  std::wstring error;
  process_ = engine::StartBrowserProcess(
      *browser_program_,
      [this](bool run_as_root) {
        BrowserLaunchOptions options = launch_options_;
        options.run_as_root = run_as_root;
        return BrowserSwitches(options);
      },
      error);
  if (!process_) {
    MakeUnavailable(error);
    return false;
  }
  return true;
}

void Engine::MakeUnavailable(const std::wstring& problem) {
  Log("no browser: " + Utf8(problem));
  const bool offers_restart = ever_connected_;
  std::wstring notice = offers_restart ? StoppedBrowserNotice(problem)
                                       : MissingBrowserNotice(problem, RunningUnderWine());
  {
    std::lock_guard lock(notice_lock_);
    notice_ = notice;
    notice_offers_restart_ = offers_restart;
  }
  state_ = State::kUnavailable;
  if (!OnUiThread()) return;
  for (const auto& list : {&browsers_, &waiting_}) {
    for (const auto& browser : *list) ShowNotice(*browser);
  }
  // Browsers asked for meanwhile come with the restart; without a browser
  // that ever ran there is none.
  if (!offers_restart) waiting_.clear();
}

void Engine::ShowNotice(BrowserImpl& browser) {
  std::lock_guard lock(notice_lock_);
  browser.surface()->SetNotice(notice_, notice_offers_restart_);
}

bool Engine::CreateBrowser(const CefWindowInfo& info, CefRefPtr<CefClient> client,
                           const std::string& url) {
  const State state = state_;
  if (state == State::kOff || state == State::kShutDown) return false;
  CefRefPtr<BrowserImpl> browser = new BrowserImpl(client, url, info.width, info.height);
  HWND window = CreateBrowserWindow(info, browser->surface(), browser.get());
  if (!window) return false;
  browser->SetWindow(window);
  if (state == State::kUnavailable && !ever_connected_) {
    ShowNotice(*browser);
    return false;
  }
  return Post([this, browser] { StartBrowser(browser); });
}

bool Engine::Post(UiThread::Task task) { return ui_thread_.Post(std::move(task)); }

bool Engine::PostDelayed(UiThread::Task task, unsigned delay_ms) {
  return ui_thread_.PostDelayed(std::move(task), delay_ms);
}

void Engine::WaitForDevToolsPort(int attempts_left) {
  if (state_ != State::kStarting) return;
  std::ifstream file(user_data_dir_ / L"DevToolsActivePort");
  unsigned short port = 0;
  std::string path;
  if (file >> port >> path && port != 0) {
    Connect(port, Wide(path));
    return;
  }
  if (process_->HasExited()) {
    MakeUnavailable(L"The web browser stopped right after it was started.");
  } else if (attempts_left == 0) {
    MakeUnavailable(L"The web browser did not open its DevTools connection.");
  } else {
    PostDelayed([this, attempts_left] { WaitForDevToolsPort(attempts_left - 1); }, kPortPollMs);
  }
}

void Engine::Connect(unsigned short port, const std::wstring& path) {
  std::string error;
  std::unique_ptr<WebSocket> socket = WebSocket::Connect(port, path, error);
  if (!socket) {
    Log("DevTools connection: " + error);
    MakeUnavailable(L"The engine could not connect to the web browser.");
    return;
  }
  const int connection = ++connection_;
  devtools_ = std::make_unique<DevToolsClient>(
      ui_thread_, std::move(socket), [this](const devtools::Message& message) { OnEvent(message); },
      [this, connection] {
        if (connection == connection_) OnConnectionLost();
      });
  if (!devtools_->StartReceiving()) {
    MakeUnavailable(L"The engine could not start its thread.");
    return;
  }
  OnConnected();
}

void Engine::OnConnected() {
  devtools_->Send(
      "Target.setAutoAttach", devtools::AutoAttachParams(), "", [this](const devtools::Message&) {
        if (state_ != State::kStarting) return;
        state_ = State::kRunning;
        Log("connected to the browser");
        if (!ever_connected_.exchange(true)) {
          if (auto handler = application_ ? application_->GetBrowserProcessHandler() : nullptr) {
            handler->OnContextInitialized();
          }
        }
        // After a restart: the same browsers, each on a new target.
        for (auto& browser : browsers_) CreateTarget(browser);
        for (auto& browser : std::exchange(waiting_, {})) StartBrowser(browser);
      });
}

void Engine::OnConnectionLost() {
  if (state_ == State::kShutDown) return;
  for (auto& browser : browsers_) browser->Detach();
  MakeUnavailable(L"The web browser has stopped.");
}

void Engine::RequestRestart() {
  Post([this] { Restart(); });
}

void Engine::Restart() {
  if (state_ != State::kUnavailable || !ever_connected_) return;
  Log("starting the browser again");
  state_ = State::kStarting;
  for (const auto& list : {&browsers_, &waiting_}) {
    for (const auto& browser : *list)
      browser->surface()->SetNotice(L"Starting the web browser again...", false);
  }
  DropConnection();
  if (process_) process_->Stop(0);
  process_.reset();
  if (LaunchBrowser()) WaitForDevToolsPort(kPortPollAttempts);
}

void Engine::DropConnection() {
  for (auto& browser : browsers_) browser->Detach();
  by_target_.clear();
  by_session_.clear();
  unclaimed_.clear();
  popups_.clear();
  if (devtools_ && !devtools_->Close()) {
    // Its receive thread is stuck in a read; what it uses must stay alive.
    static_cast<void>(devtools_.release());
    Log("an old connection's thread did not stop in time");
  }
  devtools_.reset();
}

void Engine::StartBrowser(CefRefPtr<BrowserImpl> browser) {
  switch (state_) {
    case State::kRunning:
      break;
    case State::kStarting:
      waiting_.push_back(browser);
      return;
    case State::kUnavailable:
      ShowNotice(*browser);
      if (ever_connected_) waiting_.push_back(browser);
      return;
    default:
      return;
  }
  if (browser->closed()) return;
  browsers_.push_back(browser);
  CreateTarget(browser);
}

void Engine::CreateTarget(CefRefPtr<BrowserImpl> browser) {
  devtools_->Send("Target.createTarget", devtools::CreateTargetParams(), "",
                  [this, browser](const devtools::Message& reply) {
                    const std::string target = reply.result.value("targetId", "");
                    if (target.empty()) {
                      Log("no target for a browser: " + reply.error);
                      return;
                    }
                    browser->SetTarget(target);
                    if (browser->closed()) {
                      devtools_->Send("Target.closeTarget", {{"targetId", target}}, "");
                      return;
                    }
                    by_target_[target] = browser;
                    if (auto early = unclaimed_.find(target); early != unclaimed_.end()) {
                      ClaimTarget(browser, early->second);
                      unclaimed_.erase(early);
                    }
                  });
}

void Engine::ClaimTarget(CefRefPtr<BrowserImpl> browser, const std::string& session_id) {
  by_session_[session_id] = browser;
  browser->Attach(session_id);
}

void Engine::OnEvent(const devtools::Message& message) {
  if (message.session_id.empty()) {
    if (message.method == "Target.attachedToTarget") {
      OnTargetAttached(message.params);
    } else if (message.method == "Target.detachedFromTarget") {
      const std::string session = message.params.value("sessionId", "");
      popups_.erase(session);
      if (auto found = by_session_.find(session); found != by_session_.end()) {
        CefRefPtr<BrowserImpl> browser = found->second;
        browser->CloseNow();
      }
    }
    return;
  }
  if (auto popup = popups_.find(message.session_id); popup != popups_.end()) {
    OnPopupEvent(message, popup->second);
  } else if (auto found = by_session_.find(message.session_id); found != by_session_.end()) {
    CefRefPtr<BrowserImpl> browser = found->second;
    if (!browser->OnViewEvent(message)) browser->OnEvent(message);
  }
}

void Engine::OnTargetAttached(const devtools::Json& params) {
  const std::optional<devtools::AttachedTarget> target = devtools::ParseAttachedToTarget(params);
  if (!target) {
    Log("ignored an attached target without ids");
    return;
  }
  if (target->type != "page") {
    devtools_->Send("Runtime.runIfWaitingForDebugger", {}, target->session_id);
    return;
  }
  if (auto ours = by_target_.find(target->target_id); ours != by_target_.end()) {
    ClaimTarget(ours->second, target->session_id);
  } else if (!target->opener_id.empty()) {
    HoldPopup(target->session_id, target->target_id);
  } else {
    unclaimed_[target->target_id] = target->session_id;
  }
}

void Engine::HoldPopup(const std::string& session_id, const std::string& target_id) {
  popups_[session_id] = target_id;
  // Both at once: the popup waits for the debugger, and Fetch has to be on
  // before it runs; waiting for one reply before the other deadlocks.
  devtools_->Send("Fetch.enable",
                  {{"patterns", {{{"urlPattern", "*"}, {"resourceType", "Document"}}}}},
                  session_id);
  devtools_->Send("Runtime.runIfWaitingForDebugger", {}, session_id);
  // A popup that loads nothing (about:blank) is closed all the same.
  PostDelayed([this, session_id] { ClosePopup(session_id); }, kPopupCloseMs);
}

void Engine::OnPopupEvent(const devtools::Message& message, const std::string& target_id) {
  if (message.method != "Fetch.requestPaused") return;
  const std::string session = message.session_id;
  devtools_->Send("Fetch.failRequest",
                  devtools::FailRequestParams(message.params.value("requestId", ""), "Aborted"),
                  session, [this, session](const devtools::Message&) { ClosePopup(session); });
  Log("held a popup, target " + target_id);
}

void Engine::ClosePopup(const std::string& session_id) {
  const auto popup = popups_.find(session_id);
  if (popup == popups_.end() || !devtools_) return;
  devtools_->Send("Target.closeTarget", {{"targetId", popup->second}}, "");
  popups_.erase(popup);
}

void Engine::Forget(BrowserImpl* browser) {
  std::erase_if(browsers_, [browser](const auto& open) { return open.get() == browser; });
  std::erase_if(by_target_, [browser](const auto& entry) { return entry.second.get() == browser; });
  std::erase_if(by_session_,
                [browser](const auto& entry) { return entry.second.get() == browser; });
}

void Engine::CloseEverything(HANDLE done) {
  for (auto& browser : std::vector(browsers_)) browser->CloseNow();
  waiting_.clear();
  if (!devtools_) {
    SetEvent(done);
    return;
  }
  for (auto& [session, target] : popups_)
    devtools_->Send("Target.closeTarget", {{"targetId", target}}, "");
  popups_.clear();
  devtools_->Send("Browser.close", {}, "", [done](const devtools::Message&) { SetEvent(done); });
  PostDelayed([done] { SetEvent(done); }, 1000);
}

void Engine::Shutdown() {
  const State was = state_.exchange(State::kShutDown);
  if (was == State::kOff || was == State::kShutDown) return;
  UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (Post([this, done = done.get()] { CloseEverything(done); })) {
    WaitServingSentMessages(done.get(), 3000);
  }
  const bool stopped = ui_thread_.Stop(2000);
  const bool closed = !devtools_ || devtools_->Close();
  if (process_) process_->Stop(1500);
  process_.reset();
  if (!stopped || !closed) {
    // A thread is stuck in a callback or a read; what it uses must stay alive.
    static_cast<void>(devtools_.release());
    Log("an engine thread did not stop in time");
    return;
  }
  devtools_.reset();
  browsers_.clear();
  by_target_.clear();
  by_session_.clear();
  application_ = nullptr;
  if (owns_user_data_dir_) {
    std::error_code ignored;
    std::filesystem::remove_all(user_data_dir_, ignored);
  }
}

}  // namespace engine
