// The host's processes as a test under Wine sees them, through the Z: drive.
#ifndef VELMORA_ENGINE_TESTS_SUPPORT_HOST_PROCESSES_H_
#define VELMORA_ENGINE_TESTS_SUPPORT_HOST_PROCESSES_H_

#include <optional>
#include <string>
#include <vector>

// The profile marker of this test process's browser, as its command line shows it.
std::string BrowserMarker();

// Host processes whose command line names `needle` (which ends in a process
// id: "test-12" does not match "test-123"); nothing when there is no /proc.
std::optional<std::vector<std::wstring>> HostProcessesMentioning(const std::string& needle);
// Host processes below any of `roots` (children, their children, ...) whose
// command line names `needle`.
std::vector<std::wstring> HostDescendantsMentioning(const std::vector<std::wstring>& roots,
                                                    const std::string& needle);
size_t CountOf(const std::optional<std::vector<std::wstring>>& pids);

// Runs the host's kill with `signal` ("-KILL", "-STOP") on `pids`, and waits for it.
bool SignalHostProcesses(const std::vector<std::wstring>& pids, const wchar_t* signal);

// Runs a host program (a path on Z:, with its words) to its end; false when it cannot start.
bool RunHostProgram(std::wstring line);

#endif  // VELMORA_ENGINE_TESTS_SUPPORT_HOST_PROCESSES_H_
