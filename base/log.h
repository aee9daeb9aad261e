// The program's one log, for every layer: each line goes to the debugger output
// and, when VELMORA_ENGINE_LOG names a file, is appended to it (the variable is
// named after the first layer that logged). A line reads "from: text". Any thread.
#ifndef VELMORA_BASE_LOG_H_
#define VELMORA_BASE_LOG_H_

#include <string_view>

namespace velmora {

// `from` names the layer or part that writes ("engine", "toolkit", "ui", ...).
void Log(std::string_view from, std::string_view text);  // UTF-8
void Log(std::string_view from, std::wstring_view text);

}  // namespace velmora

#endif  // VELMORA_BASE_LOG_H_
