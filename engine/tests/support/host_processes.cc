/*
 * Finds the host's processes in /proc, which Wine shows on its Z: drive, and signals them by
 * running a host program. A search walks the directories named by a pid, reads one small file of
 * each process and matches its text. The descendant search first maps each pid to its parent, then
 * climbs that map from each match towards the given roots. Pids stay wide strings all the way from
 * directory name to command line. A result is a snapshot: processes may start or end between the
 * listing and its use.
 */
#include "support/host_processes.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "base/scoped_handle.h"

namespace {

// Goes on after a rejected hit, since a good one may follow: with needle "test-12", the text
// "test-123 test-12" fails at the first hit, where '3' follows, and passes at the second, which
// ends the text.
bool NamesWhole(const std::string& text, const std::string& needle) {
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    const size_t after = at + needle.size();
    if (after == text.size() || !std::isdigit(static_cast<unsigned char>(text[after]))) return true;
  }
  return false;
}

// A /proc file of a process that may end while it is read; what could be
// read. (A stream throws when the process goes in the middle.)
std::string ReadWhileThere(const std::wstring& path) {
  const velmora::UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  // Reads until nothing more comes, because files in /proc do not tell their length beforehand. A
  // read that fails midway ends the loop like the end of the file does and keeps the earlier
  // chunks.
  while (ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
    text.append(buffer, read);
  return text;
}

}  // namespace

std::string BrowserMarker() {
  return "velmora-engine-test-" + std::to_string(GetCurrentProcessId());
}

std::optional<std::vector<std::wstring>> HostProcessesMentioning(const std::string& needle) {
  WIN32_FIND_DATAW entry;
  const velmora::UniqueFileSearch find(FindFirstFileW(L"Z:\\proc\\*", &entry));
  // No value means that there was no listing to search; an empty list means that it was searched
  // without a match.
  if (!find) return std::nullopt;
  std::vector<std::wstring> pids;
  do {
    if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9') continue;
    const std::string command_line =
        ReadWhileThere(std::wstring(L"Z:\\proc\\") + entry.cFileName + L"\\cmdline");
    // The arguments in cmdline are separated by NUL bytes, which the string keeps. A needle that
    // ends an argument is thus followed by a NUL, not a digit, and matches.
    if (NamesWhole(command_line, needle)) pids.push_back(entry.cFileName);
  } while (FindNextFileW(find.get(), &entry));
  return pids;
}

std::vector<std::wstring> HostDescendantsMentioning(const std::vector<std::wstring>& roots,
                                                    const std::string& needle) {
  std::map<std::wstring, std::wstring> parents;  // pid -> parent pid
  WIN32_FIND_DATAW entry;
  const velmora::UniqueFileSearch find(FindFirstFileW(L"Z:\\proc\\*", &entry));
  if (!find) return {};
  do {
    if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9') continue;
    const std::string stat =
        ReadWhileThere(std::wstring(L"Z:\\proc\\") + entry.cFileName + L"\\stat");
    // The program name in parentheses may hold spaces and parentheses of its own. In "42 (a) b) S
    // 7" the last ')' ends the name, so the fields after it read as state "S" and parent "7".
    const size_t after_name = stat.rfind(')');
    if (after_name == std::string::npos) continue;
    std::istringstream fields(stat.substr(after_name + 1));
    std::string state;
    std::string parent;
    fields >> state >> parent;
    parents[entry.cFileName] = std::wstring(parent.begin(), parent.end());
  } while (FindNextFileW(find.get(), &entry));
  const auto below_roots = [&](std::wstring pid) {
    // Only ancestors are compared, so a root is not its own descendant. The entries were read at
    // different moments; the limit of 16 steps ends the climb whatever they add up to.
    for (int depth = 0; depth < 16 && parents.contains(pid); ++depth) {
      pid = parents[pid];
      if (std::find(roots.begin(), roots.end(), pid) != roots.end()) return true;
    }
    return false;
  };
  std::vector<std::wstring> found;
  // This is a second listing, later than the map: a process that started in between has no parent
  // entry and is left out.
  for (const auto& pid : HostProcessesMentioning(needle).value_or(std::vector<std::wstring>{})) {
    if (below_roots(pid)) found.push_back(pid);
  }
  return found;
}

size_t CountOf(const std::optional<std::vector<std::wstring>>& pids) {
  return pids ? pids->size() : 0;
}

bool SignalHostProcesses(const std::vector<std::wstring>& pids, const wchar_t* signal) {
  std::wstring line = std::wstring(L"Z:\\bin\\kill ") + signal;
  // One kill takes all the pids: "-KILL" with 12 and 34 gives "Z:\bin\kill -KILL 12 34".
  for (const auto& pid : pids) line += L" " + pid;
  return RunHostProgram(line);
}

bool RunHostProgram(std::wstring line) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  // CreateProcessW may write to the command line it is given, so `line` is a copy of the caller's
  // text and passed as a mutable buffer.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    return false;
  }
  const velmora::UniqueHandle thread(info.hThread);
  const velmora::UniqueHandle process(info.hProcess);
  // Under Wine the handle says nothing about a host process: give it time.
  Sleep(300);
  return true;
}
