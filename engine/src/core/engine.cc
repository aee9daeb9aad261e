/*
 * Carries the engine from start to running, and from a lost browser back to a fresh one, with
 * state_ deciding what a call may do. Initialize hands over to LaunchBrowser on the callback
 * thread; OnConnected then waits for the reply to auto-attach before it moves to kRunning and
 * gives the browsers their targets. WatchLiveness and the connection's own loss callback both end
 * in OnConnectionLost, which drops the connection and puts a notice in the windows. Restart goes
 * the same way again from kUnavailable. connection_count_ tells callbacks of an old connection
 * from those of the present one.
 */
#include "core/engine.h"

#include "common/log.h"
#include "common/text.h"
#include "launch/host_path.h"
#include "view/browser_notice.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kPingEveryMs = 1000;
// How long the browser may say nothing to a ping before it counts as hung; a
// cold start on a slow machine gets longer.
constexpr auto kRunningSilence = std::chrono::seconds(4);
constexpr auto kStartingSilence = std::chrono::seconds(20);

}  // namespace

Engine& Engine::Get() {
  static Engine* engine = new Engine();  // lives to the end of the process
  return *engine;
}

bool Engine::Initialize(const CefSettings& settings, CefRefPtr<CefApp> application) {
  VELMORA_CHECK_ON(main_thread_);
  if (state_ != State::kOff) return false;
  application_ = application;
  if (!PrepareLaunch(settings, application)) return false;
  if (!callback_thread_.Start()) {
    MakeUnavailable(L"The engine could not start its thread.");
    return false;
  }
  // The browser starts on the callback thread, so the program's windows need not
  // wait for it.
  state_ = State::kStarting;
  // LaunchBrowser does nothing unless the state is kStarting, so the state is set before the post.
  Post([this] { LaunchBrowser(); });
  return true;
}

void Engine::MakeUnavailable(const std::wstring& problem) {
  Log("no browser: " + Utf8(problem));
  const bool offers_restart = CanRestart();
  std::wstring notice = ever_connected_ ? StoppedBrowserNotice(problem)
                        : offers_restart
                            ? FailedStartNotice(problem)
                            : MissingBrowserNotice(problem, RunningUnderWine(), searched_places_);
  {
    // CreateBrowser reads the notice on the main thread, hence the lock. The text is stored before
    // state_ changes, so whoever sees kUnavailable finds it ready.
    std::lock_guard lock(notice_lock_);
    notice_ = notice;
    notice_offers_restart_ = offers_restart;
  }
  state_ = State::kUnavailable;
  // The lists belong to the callback thread. When Initialize fails on the main thread they are
  // still empty, as CreateBrowser refuses while the state is kOff.
  if (!OnCallbackThread()) return;
  for (const auto& list : {&browsers_, &waiting_}) {
    for (const auto& browser : *list) ShowNotice(*browser);
  }
  // Browsers asked for meanwhile come with the restart; without a browser to
  // start there is none.
  if (!offers_restart) waiting_.clear();
}

void Engine::ShowNotice(BrowserImpl& browser) {
  std::lock_guard lock(notice_lock_);
  browser.surface()->SetNotice(notice_, notice_offers_restart_,
                               ever_connected_ ? L"Restart" : L"Try again");
}

bool Engine::CreateBrowser(const CefWindowInfo& info, CefRefPtr<CefClient> client,
                           const std::string& url) {
  VELMORA_CHECK_ON(main_thread_);
  // One reading serves the whole call, though the callback thread may change the state meanwhile;
  // StartBrowser looks again when it runs.
  const State state = state_;
  if (state == State::kOff || state == State::kShutDown) return false;
  CefRefPtr<BrowserImpl> browser = new BrowserImpl(client, url, info.width, info.height);
  HWND window = CreateBrowserWindow(info, browser->surface(), browser.get());
  if (!window) return false;
  browser->SetWindow(window);
  // The window exists by now and shows the notice even though the call fails. Where a restart is
  // possible, StartBrowser shows it instead and keeps the browser in waiting_.
  if (state == State::kUnavailable && !CanRestart()) {
    ShowNotice(*browser);
    return false;
  }
  return Post([this, browser] { StartBrowser(browser); });
}

bool Engine::Post(CallbackThread::Task task) { return callback_thread_.Post(std::move(task)); }

bool Engine::PostDelayed(CallbackThread::Task task, unsigned delay_ms) {
  return callback_thread_.PostDelayed(std::move(task), delay_ms);
}

std::shared_ptr<DevToolsSession> Engine::root() {
  VELMORA_CHECK_ON(callback_thread_);
  return connection_ ? connection_->root() : nullptr;
}

std::shared_ptr<DevToolsSession> Engine::AddSession(const std::string& session_id) {
  VELMORA_CHECK_ON(callback_thread_);
  return connection_ ? connection_->AddSession(session_id) : nullptr;
}

void Engine::OnConnected() {
  VELMORA_CHECK_ON(callback_thread_);
  root()->SetEventSink([this](const devtools::Message& message) { OnRootEvent(message); });
  // Started before the reply below has come, so that a browser that never answers is caught too,
  // after kStartingSilence.
  WatchLiveness(connection_count_);
  root()->Send(
      "Target.setAutoAttach", devtools::AutoAttachParams(), [this](const devtools::Message& reply) {
        if (state_ != State::kStarting || !reply.error.empty()) return;
        state_ = State::kRunning;
        Log("connected to the browser");
        if (!ever_connected_.exchange(true)) {
          if (auto handler = application_ ? application_->GetBrowserProcessHandler() : nullptr) {
            handler->OnContextInitialized();
          }
        }
        // After a restart: the same browsers, each on a new target.
        for (auto& browser : browsers_) CreateTarget(browser);
        // Must follow the loop above: StartBrowser adds to browsers_ and creates the target
        // itself, so in the other order these would get two.
        for (auto& browser : std::exchange(waiting_, {})) StartBrowser(browser);
      });
}

// A browser that is alive answers a cheap command at once; one that is
// stopped or stuck says nothing at all, and is then treated as gone.
void Engine::WatchLiveness(int connection) {
  VELMORA_CHECK_ON(callback_thread_);
  if (connection != connection_count_ || !connection_) return;
  if (state_ != State::kStarting && state_ != State::kRunning) return;
  const Clock::time_point now = Clock::now();
  const auto silence_allowed = state_ == State::kStarting ? kStartingSilence : kRunningSilence;
  // While running, a ping sent at 10 s trips this at the first check past 14 s, but only if
  // nothing was heard since 10 s: other traffic counts as life even when the reply is late.
  if (ping_sent_ && now - *ping_sent_ > silence_allowed &&
      connection_->last_heard() < *ping_sent_) {
    Log("the browser has not answered for " +
        std::to_string(
            std::chrono::duration_cast<std::chrono::seconds>(now - *ping_sent_).count()) +
        " s");
    if (process_) process_->Stop(0);
    OnConnectionLost();
    return;
  }
  if (!ping_sent_) {
    ping_sent_ = now;
    root()->Send("Browser.getVersion", {}, [this, connection](const devtools::Message&) {
      if (connection == connection_count_) ping_sent_.reset();
    });
  }
  PostDelayed([this, connection] { WatchLiveness(connection); }, kPingEveryMs);
}

void Engine::OnConnectionLost() {
  VELMORA_CHECK_ON(callback_thread_);
  if (state_ == State::kShutDown) return;
  const bool was_starting = state_ == State::kStarting && !ever_connected_;
  DropConnection();
  MakeUnavailable(was_starting ? L"The web browser stopped right after it was started."
                               : L"The web browser has stopped.");
}

void Engine::RequestRestart() {
  Post([this] { Restart(); });
}

void Engine::Restart() {
  VELMORA_CHECK_ON(callback_thread_);
  // A request that arrives while the browser is starting or running does nothing.
  if (state_ != State::kUnavailable || !CanRestart()) return;
  Log("starting the browser again");
  state_ = State::kStarting;
  for (const auto& list : {&browsers_, &waiting_}) {
    for (const auto& browser : *list)
      browser->surface()->SetNotice(L"Starting the web browser again...", false);
  }
  DropConnection();
  if (process_) process_->Stop(0);
  process_.reset();
  LaunchBrowser();
}

void Engine::DropConnection() {
  VELMORA_CHECK_ON(callback_thread_);
  // Makes pending work of the old connection stale: a watch that holds 1 finds 2 here, and the
  // next launch takes 3.
  ++connection_count_;
  ping_sent_.reset();
  for (auto& browser : browsers_) browser->Detach();
  by_target_.clear();
  unclaimed_.clear();
  if (connection_ && !connection_->Close(1000))
    Log("an old connection's thread did not stop in time");
  connection_.reset();
}

}  // namespace engine
