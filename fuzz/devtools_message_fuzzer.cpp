// A message from the browser's pipe, read as the engine reads it: parsed, and
// its params handed to every event parser, whatever its method says, since a
// browser or page may send any params under any name.
#include "devtools/protocol.h"
#include "fuzz_input.h"

#include <string>

using namespace engine::devtools;

namespace {

void ReadEvent(const Json& params) {
  ParseAttachedToTarget(params);
  ParseRequestPaused(params);
  ParseFrameNavigated(params);
  ParseWindowOpen(params);
  ParseScreencastFrame(params);
  ParseBindingCalled(params);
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
    return 0;
  }
  ReadEvent(message->params);
  // What the engine builds from a message it has read (a command echoing a
  // session id, params taken from an event) must go back on the pipe.
  const auto echoed =
      ParseMessage(BuildCommand(1, message->method, Json::object(), message->session_id));
  FUZZ_CHECK(echoed && echoed->id == 1 && echoed->session_id == message->session_id);
  return 0;
}
