// The engine's lines in the program's log (base/log.h), marked as the engine's.
// Any thread.
#ifndef VELMORA_ENGINE_COMMON_LOG_H_
#define VELMORA_ENGINE_COMMON_LOG_H_

#include <string_view>

#include "base/log.h"

namespace engine {

inline void Log(std::string_view line) { velmora::Log("engine", line); }
inline void Log(std::wstring_view line) { velmora::Log("engine", line); }

}  // namespace engine

#endif  // VELMORA_ENGINE_COMMON_LOG_H_
