// The engine: one browser process, its DevTools connection, the UI thread and
// the browsers. One instance per process.
//
// Threads: Initialize, Shutdown and CreateBrowser run on the program's main
// thread and never wait for the UI thread (Shutdown waits, bounded, serving
// sent messages). Everything marked "UI thread" runs there; the browser
// tables are touched only there.
#ifndef VELMORA_ENGINE_CORE_ENGINE_H_
#define VELMORA_ENGINE_CORE_ENGINE_H_

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_client.h"
#include "core/browser_impl.h"
#include "core/devtools_client.h"
#include "core/ui_thread.h"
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
  bool Post(UiThread::Task task);
  bool PostDelayed(UiThread::Task task, unsigned delay_ms);
  [[nodiscard]] bool OnUiThread() const { return ui_thread_.IsCurrent(); }

  // Any thread: starts the browser again once it has stopped and brings
  // every open browser back at its last address; nothing when it runs.
  void RequestRestart();

  // UI thread.
  DevToolsClient* devtools() { return devtools_.get(); }
  void Forget(BrowserImpl* browser);

 private:
  enum class State { kOff, kStarting, kRunning, kUnavailable, kShutDown };

  Engine() = default;

  // Main thread, once: finds the browser and keeps how to start it.
  [[nodiscard]] bool PrepareLaunch(const CefSettings& settings, CefRefPtr<CefApp> application);
  // Main thread at first, the UI thread on a restart.
  [[nodiscard]] bool LaunchBrowser();
  void MakeUnavailable(const std::wstring& problem);
  void ShowNotice(BrowserImpl& browser);

  // UI thread.
  void WaitForDevToolsPort(int attempts_left);
  void Connect(unsigned short port, const std::wstring& path);
  void OnConnected();
  void OnConnectionLost();
  void Restart();
  void DropConnection();
  void OnEvent(const devtools::Message& message);
  void OnTargetAttached(const devtools::Json& params);
  void StartBrowser(CefRefPtr<BrowserImpl> browser);
  void CreateTarget(CefRefPtr<BrowserImpl> browser);
  void ClaimTarget(CefRefPtr<BrowserImpl> browser, const std::string& session_id);
  void HoldPopup(const std::string& session_id, const std::string& target_id);
  void OnPopupEvent(const devtools::Message& message, const std::string& target_id);
  void ClosePopup(const std::string& session_id);
  void CloseEverything(HANDLE done);

  std::atomic<State> state_{State::kOff};
  std::mutex notice_lock_;
  std::wstring notice_;  // what the browser windows say when there is no browser
  bool notice_offers_restart_ = false;
  CefRefPtr<CefApp> application_;
  // How the browser is started, kept for a restart.
  std::optional<BrowserCandidate> browser_program_;
  BrowserLaunchOptions launch_options_;
  // Once the browser has run, its loss is offered a restart rather than
  // reported as missing.
  std::atomic<bool> ever_connected_{false};
  std::unique_ptr<BrowserProcess> process_;
  std::filesystem::path user_data_dir_;
  bool owns_user_data_dir_ = false;
  UiThread ui_thread_;

  // UI thread.
  std::unique_ptr<DevToolsClient> devtools_;
  int connection_ = 0;  // counts connections, so a late loss of an old one is ignored
  std::vector<CefRefPtr<BrowserImpl>> browsers_;  // open, in creation order
  std::vector<CefRefPtr<BrowserImpl>> waiting_;   // requested before the connection
  std::map<std::string, CefRefPtr<BrowserImpl>> by_target_;
  std::map<std::string, CefRefPtr<BrowserImpl>> by_session_;
  std::map<std::string, std::string> unclaimed_;  // target -> session, attached early
  std::map<std::string, std::string> popups_;     // session -> target
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_ENGINE_H_
