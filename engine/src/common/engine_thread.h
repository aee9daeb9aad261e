// Threads of the engine's own: a body that runs to its end on a Win32 thread
// (so that a stop can be waited for with a bound), and whose exceptions are
// logged, never let out of the thread.
#ifndef VELMORA_ENGINE_COMMON_ENGINE_THREAD_H_
#define VELMORA_ENGINE_COMMON_ENGINE_THREAD_H_

#include <functional>
#include <string>

#include "base/scoped_handle.h"

namespace engine {

// Null when no thread could be made. `name` goes into the log of a failure.
velmora::UniqueHandle StartEngineThread(const char* name, std::function<void()> body);

// Runs `body`, logging what it throws as a failure of `what`.
void RunLoggingFailures(const char* what, const std::function<void()>& body);

}  // namespace engine

#endif  // VELMORA_ENGINE_COMMON_ENGINE_THREAD_H_
