// Network error names as the DevTools protocol gives them, and the engine's
// numeric codes for them. Pure functions.
#ifndef VELMORA_ENGINE_DEVTOOLS_NET_ERRORS_H_
#define VELMORA_ENGINE_DEVTOOLS_NET_ERRORS_H_

#include <string>
#include <string_view>

#include "include/internal/cef_types.h"

namespace engine {

// Accepts a Fetch error reason ("ConnectionRefused"), a network error text
// ("net::ERR_CONNECTION_REFUSED") or a bare name ("ERR_CONNECTION_REFUSED").
// Unknown names give ERR_FAILED.
cef_errorcode_t NetErrorCodeFromName(std::string_view name);

// "ERR_CONNECTION_REFUSED" for -102; "ERR_FAILED" for a code without a name.
std::string NetErrorName(cef_errorcode_t code);

}  // namespace engine

#endif  // VELMORA_ENGINE_DEVTOOLS_NET_ERRORS_H_
