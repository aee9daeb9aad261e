// Base64 as the DevTools protocol carries bodies and frames. Pure functions.
#ifndef VELMORA_ENGINE_DEVTOOLS_BASE64_H_
#define VELMORA_ENGINE_DEVTOOLS_BASE64_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::string_view bytes);
// Empty result for malformed input.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine

#endif  // VELMORA_ENGINE_DEVTOOLS_BASE64_H_
