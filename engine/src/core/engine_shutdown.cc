// Engine: the one orderly end, bounded however the browser behaves.
#include <windows.h>
#include <shellapi.h>

#include "core/engine.h"
#include "common/log.h"

namespace engine {

namespace {

// How long the browser may take to end by itself once asked to close: as it ends it writes its
// profile, the player's sign-in among it, in a few hundred ms when all is well. With the second
// allowed for the answer to Browser.close, the client's end stays under 3 s.
constexpr unsigned kBrowserEndMs = 1500;

// The folder and all in it, quietly.
void RemoveFolder(const std::wstring& folder) {
  std::wstring from = folder;
  from.push_back(L'\0');  // the list of paths ends with a second NUL
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NO_UI;
  SHFileOperationW(&operation);
}

}  // namespace

void Engine::CloseEverything(HANDLE done) {
  VELMORA_CHECK_ON(callback_thread_);
  for (auto& browser : std::vector(browsers_)) browser->CloseNow();
  waiting_.clear();
  std::shared_ptr<DevToolsSession> browser_session = root();
  if (!browser_session || browser_session->IsClosed()) {
    SetEvent(done);
    return;
  }
  // The reply comes as the browser closes, or as an error once its pipe
  // has gone; a browser that says nothing is ended below.
  browser_session->Send("Browser.close", {}, [done](const devtools::Message&) { SetEvent(done); });
  PostDelayed([done] { SetEvent(done); }, 1000);
}

void Engine::Shutdown() {
  VELMORA_CHECK_ON(main_thread_);
  const State was = state_.exchange(State::kShutDown);
  if (was == State::kOff || was == State::kShutDown) return;
  velmora::UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (Post([this, done = done.get()] { CloseEverything(done); })) {
    WaitServingSentMessages(done.get(), 3000);
  }
  if (!callback_thread_.Stop(2000)) {
    // The callback thread is stuck in a callback and may still use the connection
    // and the browser process, so both stay alive to the end of the process.
    // The cut pipe ends the browser: the host launcher ends it when its link
    // drops, and the job ends it with the program.
    Log("an engine thread did not stop in time");
    if (connection_) connection_->Cut();
    return;
  }
  if (process_) process_->Stop(kBrowserEndMs);
  process_.reset();
  if (connection_ && !connection_->Close(1000)) Log("the DevTools connection did not stop in time");
  connection_.reset();
  browsers_.clear();
  by_target_.clear();
  application_ = nullptr;
  if (owns_user_data_dir_) RemoveFolder(user_data_dir_);
}

}  // namespace engine
