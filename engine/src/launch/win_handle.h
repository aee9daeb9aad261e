// Owners of Win32 handles that close them when they go.
#ifndef VELMORA_ENGINE_LAUNCH_WIN_HANDLE_H_
#define VELMORA_ENGINE_LAUNCH_WIN_HANDLE_H_

#include <windows.h>

#include <memory>

namespace engine {

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_WIN_HANDLE_H_
