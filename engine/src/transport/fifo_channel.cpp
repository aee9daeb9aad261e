#include "transport/fifo_channel.h"

#include <vector>

namespace engine {

FifoChannel::FifoChannel(velmora::UniqueHandle from_launcher, velmora::UniqueHandle to_launcher)
    : from_launcher_(std::move(from_launcher)), to_launcher_(std::move(to_launcher)) {}

bool FifoChannel::Finish(HANDLE file, OVERLAPPED& io, std::initializer_list<HANDLE> stops,
                         DWORD timeout_ms, DWORD& done) {
  std::vector<HANDLE> waits = {io.hEvent};
  waits.insert(waits.end(), stops);
  const DWORD woke =
      WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, timeout_ms);
  // Cancelled or not, the operation has ended once GetOverlappedResult returns.
  if (woke != WAIT_OBJECT_0) CancelIoEx(file, &io);
  const bool finished = GetOverlappedResult(file, &io, &done, TRUE) != 0;
  return finished && (woke == WAIT_OBJECT_0 || done > 0);
}

size_t FifoChannel::ReadWithin(char* buffer, size_t size, DWORD timeout_ms) {
  OVERLAPPED io = {};
  io.hEvent = read_done_.get();
  ResetEvent(io.hEvent);
  const bool started =
      WaitForSingleObject(closed_.get(), 0) == WAIT_TIMEOUT &&
      (ReadFile(from_launcher_.get(), buffer, static_cast<DWORD>(size), nullptr, &io) ||
       GetLastError() == ERROR_IO_PENDING);
  DWORD read = 0;
  const bool finished =
      started && Finish(from_launcher_.get(), io, {closed_.get()}, timeout_ms, read);
  const DWORD error = GetLastError();
  if (finished && read > 0) return read;
  // A time that ran out ends nothing; the end of the stream, a failure or a
  // Close ends it for good.
  const bool timed_out = started && !finished && error == ERROR_OPERATION_ABORTED &&
                         WaitForSingleObject(closed_.get(), 0) == WAIT_TIMEOUT;
  if (!timed_out) SetEvent(peer_gone_.get());
  return 0;
}

bool FifoChannel::Write(const char* data, size_t size) {
  std::lock_guard lock(write_lock_);
  while (size > 0) {
    if (!to_launcher_) return false;
    OVERLAPPED io = {};
    io.hEvent = write_done_.get();
    ResetEvent(io.hEvent);
    DWORD written = 0;
    if (!WriteFile(to_launcher_.get(), data, static_cast<DWORD>(size), nullptr, &io) &&
        GetLastError() != ERROR_IO_PENDING)
      return false;
    if (!Finish(to_launcher_.get(), io, {closed_.get(), output_ending_.get()}, INFINITE, written))
      return false;
    data += written;
    size -= written;
  }
  return true;
}

bool FifoChannel::EndOutputAndWait(unsigned timeout_ms) {
  SetEvent(output_ending_.get());  // a write under way gives up and lets go of the lock
  {
    std::lock_guard lock(write_lock_);
    to_launcher_.reset();
  }
  return WaitForSingleObject(peer_gone_.get(), timeout_ms) == WAIT_OBJECT_0;
}

void FifoChannel::Close() {
  // The handles stay open until the object goes, since the reader and the
  // writer may be inside a call on them; this wakes both.
  SetEvent(closed_.get());
}

}  // namespace engine
