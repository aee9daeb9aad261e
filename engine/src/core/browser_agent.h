// What pages learn of the browser that runs them: its name and version as it gives them when it
// is not headless (devtools/user_agent.h), set on each page before its first document.
//
// The browser says all of it (its client hints too) only to a secure document, which a fresh
// page is not: on each connection the engine opens the browser's own version page in a window of
// its own, reads what the browser tells it there, and closes it. Pages that attach before that
// answer wait for it, kAnswerMs at most; without an answer they keep the browser's own agent.
//
// Threads: callback thread only.
#ifndef VELMORA_ENGINE_CORE_BROWSER_AGENT_H_
#define VELMORA_ENGINE_CORE_BROWSER_AGENT_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/devtools_session.h"
#include "devtools/protocol.h"

namespace engine {

class BrowserAgent {
 public:
  // The params of Emulation.setUserAgentOverride for pages; null when there are none.
  using Then = std::function<void(const devtools::Json* params)>;

  static constexpr unsigned kAnswerMs = 2000;

  // A new connection: opens the version page, before targets are attached automatically.
  void Start(std::shared_ptr<DevToolsSession> root);
  // The connection is gone; those still waiting are let go with it.
  void Stop();
  // True when the attached target is the version page's; its session is taken.
  bool TakeAttached(const std::string& target_id, std::shared_ptr<DevToolsSession> session);
  // Runs `then` once the answer is in, at once when it is.
  void WhenKnown(Then then);

 private:
  void OnVersionPageEvent(const devtools::Message& message);
  void Finish(std::optional<devtools::Json> params);

  unsigned round_ = 0;  // so that an answer or a bound of an earlier connection is ignored
  std::shared_ptr<DevToolsSession> root_;
  std::shared_ptr<DevToolsSession> page_;  // the version page's session, while it is open
  std::string target_id_;
  bool known_ = false;
  std::optional<devtools::Json> params_;
  std::vector<Then> waiting_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_BROWSER_AGENT_H_
