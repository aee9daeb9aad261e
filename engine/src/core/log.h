// The engine's diagnostics: lines on the debugger output, and appended to the
// file that VELMORA_ENGINE_LOG names, when it is set. Any thread.
#ifndef VELMORA_ENGINE_CORE_LOG_H_
#define VELMORA_ENGINE_CORE_LOG_H_

#include <string>

namespace engine {

void Log(const std::string& line);

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_LOG_H_
