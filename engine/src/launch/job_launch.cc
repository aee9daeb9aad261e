// Windows: the browser in a job that is ended when its last handle closes,
// which the system does for us if the client dies, speaking DevTools over
// two anonymous pipes. The browser inherits its two pipe ends and nothing
// else: the handle list names exactly those.
#include <windows.h>

#include "devtools/command_line_split.h"
#include "launch/browser_process.h"
#include "base/scoped_handle.h"
#include "transport/pipe_channel.h"

namespace engine {

namespace {

// Owns the job and the browser's main process; a held job_ means it has not been stopped yet.
class JobBrowserProcess : public BrowserProcess {
 public:
  JobBrowserProcess(velmora::UniqueHandle job, velmora::UniqueHandle process)
      : job_(std::move(job)), process_(std::move(process)) {}
  ~JobBrowserProcess() override { Stop(0); }

  void Stop(unsigned grace_ms) override {
    // Stop empties job_ at its end, so the destructor's call after an explicit Stop does nothing.
    if (!job_) return;
    if (WaitForSingleObject(process_.get(), grace_ms) != WAIT_OBJECT_0) {
      // Ends the whole job, so helper processes the browser started go with it.
      TerminateJobObject(job_.get(), 1);
    }
    // This closes the job's handle, so helpers that outlived the main process end here even when
    // the wait succeeded.
    job_.reset();
  }

 private:
  velmora::UniqueHandle job_;
  velmora::UniqueHandle process_;
};

struct PipeEnds {
  velmora::UniqueHandle ours;
  velmora::UniqueHandle browsers;  // inheritable
};

// `browser_reads`: the browser holds the read end, we the write end.
bool MakePipe(bool browser_reads, PipeEnds& ends) {
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &inheritable, 0)) return false;
  ends.browsers.reset(browser_reads ? read : write);
  ends.ours.reset(browser_reads ? write : read);
  // CreatePipe made both ends inheritable; ours must not be, or a child started elsewhere with
  // inheritance could keep it open. On failure `ends` already owns both handles and closes them.
  return SetHandleInformation(ends.ours.get(), HANDLE_FLAG_INHERIT, 0) != 0;
}

std::wstring HandleNumber(const velmora::UniqueHandle& handle) {
  // An inherited handle has the same value in the child, so this number means the same pipe there:
  // 0x1A4 is passed as "420".
  return std::to_wstring(reinterpret_cast<uintptr_t>(handle.get()));
}

struct AttributeListDeleter {
  void operator()(LPPROC_THREAD_ATTRIBUTE_LIST list) const {
    DeleteProcThreadAttributeList(list);
    HeapFree(GetProcessHeap(), 0, list);
  }
};
using AttributeList = std::unique_ptr<_PROC_THREAD_ATTRIBUTE_LIST, AttributeListDeleter>;

// `handles` must outlive the list.
AttributeList InheritOnly(HANDLE (&handles)[2]) {
  SIZE_T size = 0;
  // This call is meant to fail: with no buffer it only reports the bytes needed for one attribute.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  auto* list = static_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(HeapAlloc(GetProcessHeap(), 0, size));
  if (!list) return nullptr;
  if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) {
    // Freed by hand, since the deleter may run only on an initialized list.
    HeapFree(GetProcessHeap(), 0, list);
    return nullptr;
  }
  AttributeList owned(list);
  // The list keeps a pointer to the array, not a copy; the size is in bytes, 16 for two 64-bit
  // handles.
  if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                 sizeof(handles), nullptr, nullptr))
    return nullptr;
  return owned;
}

velmora::UniqueHandle KillOnCloseJob() {
  velmora::UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  // A job without the limit would leave the browser running after us, so it counts as no job.
  if (job && !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                      sizeof(limits)))
    job.reset();
  return job;
}

std::wstring StartError(const BrowserCandidate& browser, const wchar_t* step) {
  return L"The browser " + browser.path + L" could not be started (" + step + L", error " +
         std::to_wstring(GetLastError()) + L").";
}

}  // namespace

velmora::Result<LaunchedBrowser> StartInJob(const BrowserCandidate& browser,
                                            const SwitchesFor& switches) {
  velmora::UniqueHandle job = KillOnCloseJob();
  PipeEnds commands;  // the browser reads
  PipeEnds answers;   // the browser writes
  if (!job || !MakePipe(true, commands) || !MakePipe(false, answers)) {
    return velmora::Failure{StartError(browser, L"no job or pipe")};
  }
  // CreateProcessW reads this array through the attribute list, so it must stay in scope until
  // that call.
  HANDLE inherited[2] = {commands.browsers.get(), answers.browsers.get()};
  AttributeList attributes = InheritOnly(inherited);
  if (!attributes) {
    return velmora::Failure{StartError(browser, L"no handle list")};
  }
  std::vector<std::wstring> words = {browser.path};
  for (auto& word : switches(false)) words.push_back(std::move(word));
  words.push_back(L"--remote-debugging-io-pipes=" + HandleNumber(commands.browsers) + L"," +
                  HandleNumber(answers.browsers));
  std::wstring line = JoinCommandLine(words);
  STARTUPINFOEXW startup = {};
  startup.StartupInfo.cb = sizeof(startup);
  startup.lpAttributeList = attributes.get();
  PROCESS_INFORMATION info = {};
  // Suspended, so that the browser cannot start helpers before it is in the job. Inheritance must
  // be TRUE for the handle list to work.
  if (!CreateProcessW(browser.path.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                      nullptr, &startup.StartupInfo, &info)) {
    return velmora::Failure{StartError(browser, L"CreateProcess")};
  }
  velmora::UniqueHandle process(info.hProcess);
  velmora::UniqueHandle thread(info.hThread);
  if (!AssignProcessToJobObject(job.get(), process.get())) {
    // Still suspended and outside the job, it would not end with the job's handle.
    TerminateProcess(process.get(), 1);
    return velmora::Failure{StartError(browser, L"no job for it")};
  }
  ResumeThread(thread.get());
  // Only the browser may hold its ends now: when it goes, our reads end.
  commands.browsers.reset();
  answers.browsers.reset();
  // The channel takes the end it reads first: answers, then commands.
  return LaunchedBrowser{
      std::make_unique<JobBrowserProcess>(std::move(job), std::move(process)),
      std::make_shared<PipeChannel>(std::move(answers.ours), std::move(commands.ours))};
}

}  // namespace engine
