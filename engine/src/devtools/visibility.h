// What the browser is told when a page's view is hidden or shown. Pure.
#ifndef VELMORA_ENGINE_DEVTOOLS_VISIBILITY_H_
#define VELMORA_ENGINE_DEVTOOLS_VISIBILITY_H_

#include <optional>
#include <string>
#include <vector>

#include "devtools/protocol.h"

namespace engine::devtools {

struct Command {
  enum class To { kPage, kBrowser };  // the page's session, or the browser's own
  To to;
  std::string method;
  Json params;

  bool operator==(const Command&) const = default;
};

// Hidden: no more frames asked for, no emulated focus, and the page's window
// minimised, so that the page draws nothing and knows it is hidden, as in a
// browser the player has minimised. Shown: the window back, the focus, and the
// screencast again once the page has committed a document
// (`screencast_started`). Without a window (not yet known) only the frames and
// the focus follow.
std::vector<Command> VisibilityCommands(bool hidden, std::optional<int> window_id,
                                        bool screencast_started);

// The window that Browser.getWindowForTarget names.
std::optional<int> ParseWindowForTarget(const Json& result);

}  // namespace engine::devtools

#endif  // VELMORA_ENGINE_DEVTOOLS_VISIBILITY_H_
