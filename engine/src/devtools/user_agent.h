// What the page learns of the browser that runs it: the browser's own name and version, as it
// gives them when it is not headless. Pure.
#ifndef VELMORA_ENGINE_DEVTOOLS_USER_AGENT_H_
#define VELMORA_ENGINE_DEVTOOLS_USER_AGENT_H_

#include <optional>
#include <string>

#include "devtools/protocol.h"

namespace engine::devtools {

// Evaluates in a page, awaited and by value, to what the browser tells it of itself: its agent
// string ("agent") and the full client hints ("hints", navigator.userAgentData's high-entropy
// values).
std::string BrowserAgentExpression();

// The params of Emulation.setUserAgentOverride that give a page the browser's ordinary agent: the
// agent string and client hints it reported (`reported`, as BrowserAgentExpression gives them),
// with the headless build's name for itself replaced by the ordinary one, everything else (version,
// platform, architecture) as reported. Null for a report of another shape.
std::optional<Json> OrdinaryUserAgentParams(const Json& reported);

}  // namespace engine::devtools

#endif  // VELMORA_ENGINE_DEVTOOLS_USER_AGENT_H_
