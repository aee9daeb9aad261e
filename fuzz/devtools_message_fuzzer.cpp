// A message from the browser's pipe, read as the engine reads it: parsed, and
// its params handed to every event parser, whatever its method says, since a
// browser or page may send any params under any name.
#include "devtools/protocol.h"
#include "fuzz_input.h"

#include <string>
#include <utility>

using namespace engine::devtools;

namespace {

void ReadEvent(const Json& params) {
  ParseAttachedToTarget(params);
  ParseRequestPaused(params);
  ParseFrameNavigated(params);
  ParseWindowOpen(params);
  ParseScreencastFrame(params);
  ParseBindingCalled(params);
  ParseFrameEvent(params);
  ParseLifecycleEvent(params);
  ParseNetworkLoad(params);
  ParseDetachedFromTarget(params);
  ParseConsoleApiCalled(params);
  ParseJavascriptDialogOpening(params);
  ParseFileChooserOpened(params);
  ParseExecutionContextCreated(params);
  ParseExecutionContextDestroyed(params);
  ParseNavigationHistory(params);  // a reply's result, read as any object
}

// Byte mutations seldom turn a member into another JSON type, and a parser
// that trusts a member's type throws on the engine's thread: each member of
// the params and of the objects in them is also tried in every other type.
void ReadEventRetyped(Json& root, Json& object, int depth) {
  static const Json kEveryType[] = {nullptr, true, 7, -1.5, "x", Json::array(), Json::object()};
  constexpr int kMaxDepth = 2;
  constexpr size_t kMaxMembers = 16;
  if (!object.is_object() || depth > kMaxDepth || object.size() > kMaxMembers) return;
  for (Json& value : object) {
    Json kept = value;
    for (const Json& retyped : kEveryType) {
      value = retyped;
      ReadEvent(root);
    }
    value = std::move(kept);
    ReadEventRetyped(root, value, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto message = ParseMessage(text);
  if (!message) return 0;
  FUZZ_CHECK(message->id.has_value() != !message->method.empty());
  FUZZ_CHECK(message->params.is_object() || message->id);
  if (message->id) {
    FUZZ_CHECK(message->result.is_object());
    ParseNavigationHistory(message->result);
    return 0;
  }
  ReadEvent(message->params);
  Json params = message->params;
  ReadEventRetyped(params, params, 1);
  // A command to the session a message came from is read back with it.
  const auto echoed =
      ParseMessage(BuildCommand(1, message->method, Json::object(), message->session_id));
  FUZZ_CHECK(echoed && echoed->id == 1 && echoed->session_id == message->session_id);
  return 0;
}
