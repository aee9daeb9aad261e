// Wine: a host program cannot be given Windows handles, so the host launcher
// starts the browser with its DevTools pipe on descriptors 3 and 4 and relays
// that pipe over a link to the client that no other user can reach
// (launch/host_link.h). A launcher that does not lay its link in time is
// given up, and a fresh one gets a fresh link.
#include <windows.h>

#include <cwctype>
#include <optional>
#include <vector>

#include "base/scoped_handle.h"
#include "common/log.h"
#include "common/text.h"
#include "devtools/command_line_split.h"
#include "launch/browser_process.h"
#include "launch/host_link.h"
#include "launch/host_path.h"

namespace engine {

namespace {

constexpr wchar_t kLauncherName[] = L"velmora_host_launcher.py";
constexpr unsigned kLauncherAnswerMs = 10000;
constexpr int kLinkAttempts = 2;

// The browser ends when the launcher sees our side of the link end.
class LauncherBrowserProcess : public BrowserProcess {
 public:
  explicit LauncherBrowserProcess(std::shared_ptr<FifoChannel> link) : link_(std::move(link)) {}
  ~LauncherBrowserProcess() override { Stop(0); }

  void Stop(unsigned grace_ms) override {
    if (!link_) return;
    if (!link_->EndOutputAndWait(grace_ms) && grace_ms > 0)
      Log("the host launcher did not confirm the browser's end in time");
    link_.reset();
  }

 private:
  std::shared_ptr<FifoChannel> link_;
};

bool IsVariable(const wchar_t* entry, const wchar_t* name) {
  for (; *name; ++entry, ++name) {
    if (std::towupper(*entry) != std::towupper(*name)) return false;
  }
  return *entry == L'=';
}

// This process's environment with `name=value` in place of any such entry.
std::wstring EnvironmentWith(const wchar_t* name, const std::wstring& value) {
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
      if (!IsVariable(entry, name)) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
  }
  block.append(name).append(L"=").append(value).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// The host's own Python where Debian, Fedora and the rest keep it, isolated
// (no user site, no PYTHON* variables) and without the site module, neither of
// which the launcher needs: the player waits for its start. Without one, the
// script itself, whose "#!/usr/bin/env python3" may first find a slower
// wrapper (a version manager's shim, itself a shell script).
std::vector<std::wstring> LauncherCommand(const std::wstring& launcher) {
  const std::wstring python = ToDosPath(L"/usr/bin/python3");
  const std::optional<std::wstring> script = ToHostPath(launcher);
  if (GetFileAttributesW(python.c_str()) == INVALID_FILE_ATTRIBUTES || !script) return {launcher};
  return {python, L"-I", L"-S", *script};
}

bool StartLauncher(const std::wstring& launcher, const LinkFolder& folder) {
  std::wstring line = JoinCommandLine(LauncherCommand(launcher));
  std::wstring environment = EnvironmentWith(kLinkFolderVariable, folder.host_path);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr,
                      &startup, &info))
    return false;
  // Under Wine these handles say nothing about the host process: closed on the way out.
  const velmora::UniqueHandle thread(info.hThread);
  const velmora::UniqueHandle process(info.hProcess);
  return true;
}

// A launcher started on a fresh link, with that link open.
velmora::Result<std::shared_ptr<FifoChannel>> LinkToNewLauncher(const std::wstring& launcher) {
  const std::optional<LinkFolder> folder = NewLinkFolder();
  if (!folder) return velmora::Failure{L"No private link to the host launcher could be named."};
  if (!StartLauncher(launcher, *folder)) {
    return velmora::Failure{L"The host launcher " + launcher + L" could not be started (error " +
                            std::to_wstring(GetLastError()) + L")."};
  }
  velmora::Result<std::shared_ptr<FifoChannel>> link = OpenLink(*folder, kLauncherAnswerMs);
  if (!link) {
    RemoveLinkFolder(*folder);
    return velmora::Failure{L"The host launcher " + launcher + L" did not come up: " +
                            link.error() + L"."};
  }
  return link;
}

// Hands the browser's command line to the launcher and has it started.
bool StartBrowser(FifoChannel& link, const std::wstring& program, const SwitchesFor& switches,
                  std::string& answer) {
  velmora::Result<std::string> uid_line = ReceiveLine(link, kLauncherAnswerMs);
  velmora::Result<std::string> client_line = ReceiveLine(link, kLauncherAnswerMs);
  if (!uid_line || !uid_line->starts_with("uid ") || !client_line ||
      !client_line->starts_with("client "))
    return false;
  // It ends the browser once that process has gone, even while Wine's server
  // still holds our end of the link (0: it found none, and watches the link).
  Log("the host launcher watches host process " + client_line->substr(7) + " as this client");
  const bool run_as_root = *uid_line == "uid 0";
  bool sent = SendLine(link, "arg " + ToUtf8Line(program));
  for (const auto& word : switches(run_as_root))
    sent = sent && SendLine(link, "arg " + ToUtf8Line(word));
  if (!sent || !SendLine(link, "start")) return false;
  velmora::Result<std::string> pid_line = ReceiveLine(link, kLauncherAnswerMs);
  if (!pid_line) return false;
  answer = std::move(*pid_line);  // the launcher's own words when it could not start it
  return answer.starts_with("pid ");
}

}  // namespace

std::wstring HostLauncherPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring program = path;
  return program.substr(0, program.find_last_of(L"\\/") + 1) + kLauncherName;
}

velmora::Result<LaunchedBrowser> StartThroughHostLauncher(const BrowserCandidate& browser,
                                                          const SwitchesFor& switches,
                                                          const std::wstring& launcher) {
  velmora::Result<std::shared_ptr<FifoChannel>> link = LinkToNewLauncher(launcher);
  for (int attempt = 1; !link && attempt < kLinkAttempts; ++attempt) {
    Log(link.error() + L" Trying again with a fresh launcher and link.");
    link = LinkToNewLauncher(launcher);
  }
  if (!link) {
    return velmora::Failure{link.error() + L" It was tried " + std::to_wstring(kLinkAttempts) +
                            L" times; the launcher needs python3 on the host."};
  }
  std::string answer;
  if (!StartBrowser(**link, browser.path, switches, answer)) {
    return velmora::Failure{L"The browser " + browser.path + L" could not be started: " +
                            Wide(answer)};
  }
  Log("browser started on the host, " + answer);
  return LaunchedBrowser{std::make_unique<LauncherBrowserProcess>(*link), *link};
}

}  // namespace engine
