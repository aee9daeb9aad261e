#include "launch/browser_process.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include "core/log.h"
#include "core/text.h"
#include "devtools/command_line_split.h"
#include "launch/host_path.h"
#include "launch/loopback_link.h"
#include "launch/win_handle.h"

namespace engine {

namespace {

constexpr wchar_t kLauncherName[] = L"velmora_host_launcher.py";

std::wstring ModuleFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Windows: the browser in a job that is ended when its last handle closes,
// which the system does for us if the client dies.
class JobBrowserProcess : public BrowserProcess {
 public:
  JobBrowserProcess(UniqueHandle job, UniqueHandle process)
      : job_(std::move(job)), process_(std::move(process)) {}
  ~JobBrowserProcess() override { Stop(0); }

  void Stop(unsigned grace_ms) override {
    if (!job_) return;
    if (WaitForSingleObject(process_.get(), grace_ms) != WAIT_OBJECT_0) {
      TerminateJobObject(job_.get(), 1);
    }
    job_.reset();
  }
  bool HasExited() override { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }

 private:
  UniqueHandle job_;
  UniqueHandle process_;
};

std::unique_ptr<BrowserProcess> StartInJob(const BrowserCandidate& browser,
                                           const SwitchesFor& switches, std::wstring& error) {
  UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits));
  std::vector<std::wstring> words = {browser.path};
  for (auto& word : switches(false)) words.push_back(std::move(word));
  std::wstring line = JoinCommandLine(words);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(browser.path.c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info)) {
    error = L"The browser " + browser.path + L" could not be started (error " +
            std::to_wstring(GetLastError()) + L").";
    return nullptr;
  }
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  AssignProcessToJobObject(job.get(), process.get());
  ResumeThread(thread.get());
  return std::make_unique<JobBrowserProcess>(std::move(job), std::move(process));
}

// Wine: the browser started by the host launcher, alive while the link is.
class LauncherBrowserProcess : public BrowserProcess {
 public:
  explicit LauncherBrowserProcess(std::unique_ptr<LoopbackLink> link) : link_(std::move(link)) {}
  ~LauncherBrowserProcess() override { Stop(0); }

  void Stop(unsigned grace_ms) override {
    if (!link_) return;
    // The launcher ends the browser's whole process group and answers "done".
    if (grace_ms > 0 && link_->SendLine("stop")) {
      std::string line;
      while (link_->ReceiveLine(line, grace_ms + 5000) && line != "done") {
      }
    }
    link_.reset();
  }
  bool HasExited() override {
    std::string line;
    while (link_ && link_->ReceiveLine(line, 0)) {
      if (line.starts_with("exited")) exited_ = true;
    }
    return exited_ || !link_ || link_->IsClosed();
  }

 private:
  std::unique_ptr<LoopbackLink> link_;
  bool exited_ = false;
};

std::unique_ptr<BrowserProcess> StartThroughLauncher(const BrowserCandidate& browser,
                                                     const SwitchesFor& switches,
                                                     std::wstring& error) {
  auto listener = LoopbackListener::Open();
  if (!listener) {
    error = L"No loopback port could be opened for the host launcher.";
    return nullptr;
  }
  const std::wstring launcher = ModuleFolder() + kLauncherName;
  std::wstring line = JoinCommandLine({launcher, std::to_wstring(listener->port())});
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    error = L"The host launcher " + launcher + L" could not be started (error " +
            std::to_wstring(GetLastError()) + L").";
    return nullptr;
  }
  // Under Wine these handles say nothing about the host process.
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  std::unique_ptr<LoopbackLink> link = listener->Accept(10000);
  std::string uid_line;
  if (!link || !link->ReceiveLine(uid_line, 10000) || !uid_line.starts_with("uid ")) {
    error = L"The host launcher " + launcher + L" did not answer; is python3 installed?";
    return nullptr;
  }
  const bool run_as_root = uid_line == "uid 0";
  const std::wstring program =
      browser.host_path ? browser.path : ToHostPath(browser.path).value_or(browser.path);
  bool sent = link->SendLine("arg " + ToUtf8Line(program));
  for (const auto& word : switches(run_as_root))
    sent = sent && link->SendLine("arg " + ToUtf8Line(word));
  std::string answer;
  if (!sent || !link->SendLine("start") || !link->ReceiveLine(answer, 10000) ||
      !answer.starts_with("pid ")) {
    error = L"The browser " + browser.path + L" could not be started: " + Wide(answer);
    return nullptr;
  }
  Log("browser started on the host, " + answer);
  return std::make_unique<LauncherBrowserProcess>(std::move(link));
}

}  // namespace

std::unique_ptr<BrowserProcess> StartBrowserProcess(const BrowserCandidate& browser,
                                                    const SwitchesFor& switches,
                                                    std::wstring& error) {
  if (RunningUnderWine()) return StartThroughLauncher(browser, switches, error);
  return StartInJob(browser, switches, error);
}

}  // namespace engine
