#include "core/thread_check.h"

#include <cstdio>
#include <string>

#include "common/log.h"

namespace engine {

void ThreadCheckFailed(const char* thread, const char* function, const char* file, int line) {
  const std::string text = std::string(function) + " (" + file + ":" + std::to_string(line) +
                           ") must run on " + thread + ", ran on thread " +
                           std::to_string(GetCurrentThreadId());
  Log("thread check failed: " + text);
  std::fprintf(stderr, "thread check failed: %s\n", text.c_str());
  std::fflush(stderr);
  // Not abort(): in a GUI program the C runtime would stop on a message box first.
  TerminateProcess(GetCurrentProcess(), 3);
  __builtin_unreachable();
}

}  // namespace engine
