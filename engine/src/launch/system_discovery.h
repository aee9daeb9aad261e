// The discovery environment of this machine, and the existence check for a
// candidate. Thin Win32 glue around browser_discovery.
#ifndef VELMORA_ENGINE_LAUNCH_SYSTEM_DISCOVERY_H_
#define VELMORA_ENGINE_LAUNCH_SYSTEM_DISCOVERY_H_

#include "launch/browser_discovery.h"

namespace engine {

DiscoveryEnvironment CurrentDiscoveryEnvironment();
bool CandidateExists(const BrowserCandidate& candidate);
// An environment variable, empty when unset.
std::wstring EnvironmentValue(const wchar_t* name);

}  // namespace engine

#endif  // VELMORA_ENGINE_LAUNCH_SYSTEM_DISCOVERY_H_
