// Wine: a host program cannot be given Windows handles, so the host launcher
// starts the browser with its DevTools pipe on descriptors 3 and 4 and relays
// that pipe over a loopback link to the client. The link admits our launcher
// alone: it must open with the secret the client put in its environment, any
// other peer is dropped, and the port is closed as soon as the launcher is in.
#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <cwctype>

#include "base/scoped_handle.h"
#include "common/log.h"
#include "common/text.h"
#include "launch/browser_process.h"
#include "launch/host_path.h"
#include "launch/link_secret.h"
#include "launch/loopback_link.h"
#include "devtools/command_line_split.h"
#include "transport/socket_channel.h"

namespace engine {

namespace {

constexpr wchar_t kLauncherName[] = L"velmora_host_launcher.py";
constexpr unsigned kLauncherAnswerMs = 10000;

std::wstring ModuleFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// The browser ends when the launcher sees our side of the link end.
class LauncherBrowserProcess : public BrowserProcess {
 public:
  explicit LauncherBrowserProcess(std::shared_ptr<SocketChannel> link) : link_(std::move(link)) {}
  ~LauncherBrowserProcess() override { Stop(0); }

  void Stop(unsigned grace_ms) override {
    if (!link_) return;
    if (!link_->EndOutputAndWait(grace_ms) && grace_ms > 0)
      Log("the host launcher did not confirm the browser's end in time");
    link_.reset();
  }

 private:
  std::shared_ptr<SocketChannel> link_;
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

// This Wine process's own id on the host: Wine opens Z:\proc\self in the
// calling process itself.
std::wstring HostProcessId() {
  const velmora::UniqueHandle file(CreateFileW(
      L"Z:\\proc\\self\\stat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return L"0";
  char text[32] = {};
  DWORD read = 0;
  ReadFile(file.get(), text, sizeof(text) - 1, &read, nullptr);
  return std::to_wstring(std::strtoul(text, nullptr, 10));
}

bool StartLauncher(const std::wstring& launcher, unsigned short port, const std::string& secret) {
  std::wstring line = JoinCommandLine({launcher, std::to_wstring(port), HostProcessId()});
  std::wstring environment = EnvironmentWith(kLinkSecretVariable, Wide(secret));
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

// Hands the browser's command line to the launcher and has it started.
bool StartBrowser(LoopbackLink& link, const std::wstring& program, const SwitchesFor& switches,
                  std::string& answer) {
  velmora::Result<std::string> uid_line = link.ReceiveLine(kLauncherAnswerMs);
  if (!uid_line || !uid_line->starts_with("uid ")) return false;
  const bool run_as_root = *uid_line == "uid 0";
  bool sent = link.SendLine("arg " + ToUtf8Line(program));
  for (const auto& word : switches(run_as_root))
    sent = sent && link.SendLine("arg " + ToUtf8Line(word));
  if (!sent || !link.SendLine("start")) return false;
  velmora::Result<std::string> pid_line = link.ReceiveLine(kLauncherAnswerMs);
  if (!pid_line) return false;
  answer = std::move(*pid_line);  // the launcher's own words when it could not start it
  return answer.starts_with("pid ");
}

}  // namespace

velmora::Result<LaunchedBrowser> StartThroughHostLauncher(const BrowserCandidate& browser,
                                                          const SwitchesFor& switches) {
  const std::optional<std::string> secret = NewLinkSecret();
  std::unique_ptr<LoopbackListener> listener = secret ? LoopbackListener::Open() : nullptr;
  if (!listener) {
    return velmora::Failure{L"No private link to the host launcher could be opened."};
  }
  const std::wstring launcher = ModuleFolder() + kLauncherName;
  if (!StartLauncher(launcher, listener->port(), *secret)) {
    return velmora::Failure{L"The host launcher " + launcher + L" could not be started (error " +
                            std::to_wstring(GetLastError()) + L")."};
  }
  std::unique_ptr<LoopbackLink> link =
      listener->AcceptGreeted(LauncherGreeting(*secret), kLauncherAnswerMs);
  listener.reset();  // nobody else gets in, not even to try
  std::string answer;
  if (!link) {
    return velmora::Failure{L"The host launcher " + launcher +
                            L" did not answer; is python3 installed?"};
  }
  if (!StartBrowser(*link, browser.path, switches, answer)) {
    return velmora::Failure{L"The browser " + browser.path + L" could not be started: " +
                            Wide(answer)};
  }
  Log("browser started on the host, " + answer);
  std::string unread;
  const SOCKET socket = link->Release(unread);
  auto pipe = std::make_shared<SocketChannel>(socket, std::move(unread));
  return LaunchedBrowser{std::make_unique<LauncherBrowserProcess>(pipe), pipe};
}

}  // namespace engine
