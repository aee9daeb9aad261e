/*
 * Writes a line to the debugger output, then appends it to the named file.
 */
#include "core/log.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

#include "base/scoped_handle.h"

namespace engine {

void Log(const std::string& line) {
  const std::string text = "engine: " + line + "\n";
  OutputDebugStringA(text.c_str());
  static std::mutex file_lock;
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", path, MAX_PATH) == 0) return;
  // Held from open to close, so lines of two threads do not mix.
  std::lock_guard lock(file_lock);
  if (const velmora::UniqueStdioFile file(_wfopen(path, L"ab")); file) {
    fwrite(text.data(), 1, text.size(), file.get());
  }
}

}  // namespace engine
