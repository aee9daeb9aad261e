/*
 * Runs a body on a Win32 thread and turns whatever it throws into a log line. StartEngineThread
 * passes name and body as one heap record through the raw thread parameter; ThreadMain takes
 * ownership of it and runs the body by way of RunLoggingFailures.
 */
#include "common/engine_thread.h"

#include <exception>
#include <memory>

#include "common/log.h"

namespace engine {

namespace {

struct ThreadStart {
  // Just the pointer is kept, so the text must outlive the thread, as a literal does.
  const char* name;
  std::function<void()> body;
};

DWORD WINAPI ThreadMain(void* parameter) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
  RunLoggingFailures(start->name, start->body);
  return 0;
}

}  // namespace

velmora::UniqueHandle StartEngineThread(const char* name, std::function<void()> body) {
  auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(body)});
  velmora::UniqueHandle thread(CreateThread(nullptr, 0, &ThreadMain, start.get(), 0, nullptr));
  if (thread) static_cast<void>(start.release());  // the thread owns it now
  return thread;
}

void RunLoggingFailures(const char* what, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    Log(std::string(what) + " failed: " + error.what());
  } catch (...) {
    Log(std::string(what) + " failed");
  }
}

}  // namespace engine
