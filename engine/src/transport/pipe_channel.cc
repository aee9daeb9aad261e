#include "transport/pipe_channel.h"

namespace engine {

size_t PipeChannel::Read(char* buffer, size_t size) {
  DWORD read = 0;
  if (closed_ || !ReadFile(from_browser_.get(), buffer, static_cast<DWORD>(size), &read, nullptr))
    return 0;
  return read;
}

bool PipeChannel::Write(const char* data, size_t size) {
  while (size > 0 && !closed_) {
    DWORD written = 0;
    if (!WriteFile(to_browser_.get(), data, static_cast<DWORD>(size), &written, nullptr))
      return false;
    data += written;
    size -= written;
  }
  return size == 0;
}

void PipeChannel::Close() {
  if (closed_.exchange(true)) return;
  // Both handles stay open until the object goes, since the reader and the
  // writer may be inside a call on them: cancelling wakes them, and a browser
  // that does not answer is ended with its job, which breaks both pipes.
  CancelIoEx(from_browser_.get(), nullptr);
  CancelIoEx(to_browser_.get(), nullptr);
}

}  // namespace engine
