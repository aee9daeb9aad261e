/*
 * Formats a line and sends it to the debugger and, if the environment names one, to a file. Wide
 * text is converted to UTF-8 first and takes the same path.
 */
#include "base/log.h"

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "base/scoped_handle.h"

namespace velmora {

namespace {

std::string Utf8(std::wstring_view text) {
  // The first call only measures, the second fills the string. With an explicit length no NUL is
  // counted.
  const int size = static_cast<int>(text.size());
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  return utf8;
}

}  // namespace

void Log(std::string_view from, std::string_view text) {
  std::string line;
  line.append(from).append(": ").append(text).append("\n");
  OutputDebugStringA(line.c_str());
  // Read on each line, so that a test may point the log elsewhere while the program runs.
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", path, MAX_PATH) == 0) return;
  static std::mutex file_lock;
  std::lock_guard lock(file_lock);
  // Opened in append mode and closed again for each line, under the lock, so lines from different
  // threads do not mix.
  if (const UniqueStdioFile file(_wfopen(path, L"ab")); file) {
    fwrite(line.data(), 1, line.size(), file.get());
  }
}

void Log(std::string_view from, std::wstring_view text) { Log(from, Utf8(text)); }

}  // namespace velmora
