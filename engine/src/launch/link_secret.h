// The secret that tells our host launcher from any other program on the
// machine that connects to the client's loopback port: made fresh for each
// launch, handed over in the launcher's environment (which other users
// cannot read), and sent back by the launcher as its first line.
#ifndef VELMORA_ENGINE_LAUNCH_LINK_SECRET_H_
#define VELMORA_ENGINE_LAUNCH_LINK_SECRET_H_

#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr wchar_t kLinkSecretVariable[] = L"VELMORA_LAUNCHER_SECRET";

// 32 random bytes from the system's generator, in hex; none when it fails.
std::optional<std::string> NewLinkSecret();

// The first line the launcher sends, newline included.
std::string LauncherGreeting(std::string_view secret);

// Compares in time that does not depend on where the two differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_LINK_SECRET_H_
