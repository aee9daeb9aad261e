// The engine: one browser process, its DevTools connection, the callback thread and
// the browsers. One instance per process, alive to the process's end, so its
// own tasks may hold it by reference.
//
// Threads: Initialize, Shutdown and CreateBrowser run on the program's main
// thread and never wait for the callback thread (Shutdown waits, bounded, serving
// sent messages). Everything marked "callback thread" runs there; the browser
// tables are touched only there.
//
// Files: engine.cc (state, browsers, notices, restart, liveness),
// engine_launch.cc (finding and starting the browser), engine_targets.cc
// (targets, their sessions and popups), engine_shutdown.cc.
#ifndef VELMORA_ENGINE_CORE_ENGINE_H_
#define VELMORA_ENGINE_CORE_ENGINE_H_

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dpi.h"
#include "include/cef_app.h"
#include "include/cef_client.h"
#include "core/browser_impl.h"
#include "core/devtools_connection.h"
#include "core/event_table.h"
#include "core/thread_check.h"
#include "core/callback_thread.h"
#include "launch/browser_discovery.h"
#include "launch/browser_process.h"
#include "launch/browser_switches.h"

namespace engine {

class Engine {
 public:
  static Engine& Get();

  // Main thread.
  [[nodiscard]] bool Initialize(const CefSettings& settings, CefRefPtr<CefApp> application);
  void Shutdown();
  [[nodiscard]] bool CreateBrowser(const CefWindowInfo& info, CefRefPtr<CefClient> client,
                                   const std::string& url);

  // Any thread. False when the engine is not running; the task is dropped.
  bool Post(CallbackThread::Task task);
  bool PostDelayed(CallbackThread::Task task, unsigned delay_ms);
  [[nodiscard]] bool OnCallbackThread() const { return callback_thread_.IsCurrent(); }
  // What thread checks compare with (core/thread_check.h).
  [[nodiscard]] const CallbackThread& callback_thread() const { return callback_thread_; }
  [[nodiscard]] ThreadRole& main_thread() { return main_thread_; }

  // Any thread: the DPI the browser draws its frames at, that of the primary
  // monitor when it was started (a page's own scale may differ).
  [[nodiscard]] UINT browser_dpi() const { return browser_dpi_; }

  // Any thread: starts the browser again once it has stopped and brings
  // every open browser back at its last address; nothing when it runs.
  void RequestRestart();

  // Callback thread. The browser-wide session; null while there is no browser.
  std::shared_ptr<DevToolsSession> root();
  // A session for a target attached on another session (flattened); null
  // while there is no browser.
  std::shared_ptr<DevToolsSession> AddSession(const std::string& session_id);
  void Forget(BrowserImpl* browser);

 private:
  enum class State { kOff, kStarting, kRunning, kUnavailable, kShutDown };

  Engine() = default;

  // engine_launch.cc. Main thread, once: finds the browser and keeps how to
  // start it.
  [[nodiscard]] bool PrepareLaunch(const CefSettings& settings, CefRefPtr<CefApp> application);
  // Callback thread: starts the browser and connects to its pipe.
  void LaunchBrowser();

  void MakeUnavailable(const std::wstring& problem);
  // A browser was found: one that stopped, or did not come up, may be
  // started again. Any thread, once Initialize has found it.
  [[nodiscard]] bool CanRestart() const { return browser_program_.has_value(); }
  void ShowNotice(BrowserImpl& browser);

  // Callback thread.
  void OnConnected();
  void OnConnectionLost();
  void WatchLiveness(int connection);
  void Restart();
  void DropConnection();

  // engine_targets.cc, callback thread.
  using RootEvents = EventTable<Engine>;
  static const RootEvents kRootSessionEvents;
  // Whether any part of the engine takes events of `method`; any thread.
  static bool TakesEvent(std::string_view method);
  void OnRootEvent(const devtools::Message& message);
  void OnTargetAttached(const devtools::AttachedTarget& target);
  void OnTargetDetached(const devtools::DetachedTarget& target);
  void ClosePopupBeforeItRuns(std::shared_ptr<DevToolsSession> popup, const std::string& target_id,
                              CefRefPtr<BrowserImpl> opener);
  void StartBrowser(CefRefPtr<BrowserImpl> browser);
  void CreateTarget(CefRefPtr<BrowserImpl> browser);

  // engine_shutdown.cc.
  void CloseEverything(HANDLE done);  // Callback thread

  std::atomic<State> state_{State::kOff};
  std::mutex notice_lock_;
  std::wstring notice_;  // what the browser windows say when there is no browser
  bool notice_offers_restart_ = false;
  CefRefPtr<CefApp> application_;
  // How the browser is started, kept for a restart.
  std::optional<BrowserCandidate> browser_program_;
  std::vector<std::wstring> searched_places_;  // when none was found, for the notice
  BrowserLaunchOptions launch_options_;
  // Once the browser has run, its loss is told as a stop rather than as a
  // failed start.
  std::atomic<bool> ever_connected_{false};
  std::atomic<UINT> browser_dpi_{velmora::kBaseDpi};
  std::wstring user_data_dir_;
  bool owns_user_data_dir_ = false;
  CallbackThread callback_thread_;
  // The thread of Initialize, Shutdown, CreateBrowser and the browsers' windows.
  ThreadRole main_thread_{"the program's main thread"};

  // Callback thread, and the main thread once the callback thread has ended.
  std::unique_ptr<BrowserProcess> process_;
  std::shared_ptr<DevToolsConnection> connection_;

  // Callback thread.
  int connection_count_ = 0;  // so that a late loss of an old connection is ignored
  std::optional<std::chrono::steady_clock::time_point> ping_sent_;
  std::vector<CefRefPtr<BrowserImpl>> browsers_;  // open, in creation order
  std::vector<CefRefPtr<BrowserImpl>> waiting_;   // requested before the connection
  std::map<std::string, CefRefPtr<BrowserImpl>> by_target_;
  std::map<std::string, std::shared_ptr<DevToolsSession>> unclaimed_;  // by target, attached early
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_ENGINE_H_
