/*
 * Makes a random secret of 64 hex digits, wraps it into the launcher's first line, and compares
 * two such strings.
 */
#include "launch/link_secret.h"

#include <windows.h>
#include <bcrypt.h>

#include <array>

namespace engine {

std::optional<std::string> NewLinkSecret() {
  std::array<unsigned char, 32> bytes{};
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    return std::nullopt;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    // High half first: 0xA7 becomes "a7".
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

std::string LauncherGreeting(std::string_view secret) {
  return "velmora-launcher " + std::string(secret) + "\n";
}

bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Differing bits pile up instead of ending the loop, which therefore runs over the full length.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace engine
