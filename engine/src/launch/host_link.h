// The private link to the host launcher under Wine. The client picks a fresh
// folder name in its temporary folder and hands it to the launcher in the
// launcher's environment, which other users cannot read. The launcher makes
// that folder, mode 0700, so that no other user may enter it, and two FIFOs
// in it; the client opens them as files, and once it is in, the launcher
// removes their names and the folder. What is left is two pipes that only
// the client and the launcher hold: nothing another user could connect to,
// flood or keep us waiting on.
//
// Used by one thread at a time: the engine's UI thread while the browser
// starts.
#ifndef VELMORA_ENGINE_LAUNCH_HOST_LINK_H_
#define VELMORA_ENGINE_LAUNCH_HOST_LINK_H_

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "transport/fifo_channel.h"

namespace engine {

inline constexpr wchar_t kLinkFolderVariable[] = L"VELMORA_LAUNCHER_LINK";

struct LinkFolder {
  std::wstring path;       // as the client opens it
  std::wstring host_path;  // as the launcher makes it
};

// A folder nobody has used, named by 128 random bits, in the client's
// temporary folder; not made yet. None without randomness or a host path.
std::optional<LinkFolder> NewLinkFolder();

// Waits up to `timeout_ms` for the launcher's two FIFOs in `folder`, opens
// them and greets the launcher.
velmora::Result<std::shared_ptr<FifoChannel>> OpenLink(const LinkFolder& folder,
                                                       unsigned timeout_ms);

// Whatever a launcher that never saw the client left of `folder`.
void RemoveLinkFolder(const LinkFolder& folder);

// One line from the launcher without its newline, within `timeout_ms`. Read
// byte by byte, so that what follows the line stays in the pipe for the
// relay.
velmora::Result<std::string> ReceiveLine(FifoChannel& link, unsigned timeout_ms);
[[nodiscard]] bool SendLine(FifoChannel& link, const std::string& line);
// A word of the browser's command line as one line of the link.
std::string ToUtf8Line(const std::wstring& word);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_HOST_LINK_H_
