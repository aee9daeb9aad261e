#include "browser/shell_thread.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <deque>
#include <mutex>

#include "base/log.h"
#include "base/scoped_handle.h"

namespace {

// Room for whatever the shell and the handler's start keep on the stack.
constexpr SIZE_T kShellStackBytes = 4u << 20;

// Guarded by `lock`. The thread's handle is held while the thread has URLs to open; a thread
// that ended inside the shell leaves it signalled.
struct ShellQueue {
  std::mutex lock;
  std::deque<std::wstring> urls;
  velmora::UniqueHandle thread;
};

// Lives to the end of the process, so that a thread still inside the shell never outlives it.
ShellQueue& TheQueue() {
  static ShellQueue* queue = new ShellQueue();
  return *queue;
}

void OpenNow(const std::wstring& url) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // Without SEE_MASK_DOENVSUBST (Wine expands variables all the same, which the URL is written
  // against); NOASYNC, since this thread may end as soon as the call returns.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = url.c_str();
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&info);
}

DWORD WINAPI OpenQueuedUrls(void*) {
  // What the shell asks of a thread that calls it.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ShellQueue& queue = TheQueue();
  for (;;) {
    std::wstring url;
    {
      std::lock_guard lock(queue.lock);
      if (queue.urls.empty()) {
        queue.thread.reset();
        break;
      }
      url = std::move(queue.urls.front());
      queue.urls.pop_front();
    }
    OpenNow(url);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}

}  // namespace

void OpenWithShellInTurn(std::wstring url) {
  ShellQueue& queue = TheQueue();
  std::lock_guard lock(queue.lock);
  queue.urls.push_back(std::move(url));
  if (queue.thread && WaitForSingleObject(queue.thread.get(), 0) == WAIT_TIMEOUT) return;
  queue.thread.reset(CreateThread(nullptr, kShellStackBytes, OpenQueuedUrls, nullptr,
                                  STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!queue.thread) {
    velmora::Log("browser", "no thread for the shell; a popup's address was dropped");
    queue.urls.clear();
  }
}
