// Popups the pages open. This engine opens no popup windows: the opener's
// handler hears of each one (OnBeforePopup), and the popup's own target is
// held by the engine until it is closed.
//
// Threads: the engine's UI thread only.
#ifndef VELMORA_ENGINE_CORE_POPUP_HOLDER_H_
#define VELMORA_ENGINE_CORE_POPUP_HOLDER_H_

#include <map>
#include <memory>
#include <string>

#include "core/devtools_session.h"

namespace engine {

class PopupHolder {
 public:
  // `root` closes the popups' targets.
  void Hold(std::shared_ptr<DevToolsSession> root, std::shared_ptr<DevToolsSession> popup,
            const std::string& target_id);
  void Forget(const std::string& session_id);
  void CloseAll();

 private:
  void OnEvent(const std::string& session_id, const devtools::Message& message);
  void Close(const std::string& session_id);

  struct Held {
    std::shared_ptr<DevToolsSession> session;
    std::string target_id;
  };
  std::shared_ptr<DevToolsSession> root_;
  std::map<std::string, Held> held_;  // by session
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_POPUP_HOLDER_H_
