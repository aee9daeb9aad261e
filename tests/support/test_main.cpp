// The main of every test executable: Google Test's own, except that the process ends only once
// every thread it started has been set up.
//
// Wine can kill a process with SIGSEGV as it ends while one of its threads is still being set up,
// after every test has passed. Google Test starts such a thread the first time a thread keeps a
// trace or a failure (a watcher that frees the thread's state when the thread ends), often just
// before the process ends. The loader tells this executable's TLS callback of every thread once it
// is set up and again as it ends, so main can wait, bounded, until the system lists no thread the
// loader has not told of.
#include <windows.h>

#include <tlhelp32.h>

#include <atomic>

#include "base/scoped_handle.h"
#include "gtest/gtest.h"

namespace {

// Threads the loader has set up and not yet seen end: counted by each thread itself, read by main.
std::atomic<long> g_threadsSetUp{1};

void NTAPI OnThreadNotice(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_THREAD_ATTACH) ++g_threadsSetUp;
  if (reason == DLL_THREAD_DETACH) --g_threadsSetUp;
}

long ThreadsListed() {
  const velmora::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return 0;
  long count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot.get(), &entry); more;
       more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  return count;
}

void WaitForThreadsBeingSetUp() {
  constexpr DWORD kBoundMs = 2000;
  const DWORD start = GetTickCount();
  while (ThreadsListed() > g_threadsSetUp && GetTickCount() - start < kBoundMs) Sleep(1);
}

}  // namespace

// The loader calls the callbacks listed between the CRT's .CRT$XLA and .CRT$XLZ markers.
extern "C" __attribute__((section(".CRT$XLV"), used)) const PIMAGE_TLS_CALLBACK g_onThreadNotice =
    OnThreadNotice;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  WaitForThreadsBeingSetUp();
  return result;
}
