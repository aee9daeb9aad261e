/*
 * Maps between error names and CEF error codes through one constant table, read in both directions
 * by linear search. Name lookup drops a "net::" prefix and then tries two spellings per row, while
 * code lookup gives back the ERR_ spelling alone. Both fall back to the general failure, so a
 * caller can't tell an unknown error from a real ERR_FAILED.
 */
#include "devtools/net_errors.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

struct NetError {
  cef_errorcode_t code;
  std::string_view name;          // as the network stack names it
  std::string_view fetch_reason;  // as Fetch.ErrorReason names it, where it has one
};

// The size must equal the number of rows. Too small does not compile; too large adds blank rows
// whose empty name would match an empty lookup and give code 0.
constexpr std::array<NetError, 33> kNetErrors = {{
    {ERR_FAILED, "ERR_FAILED", "Failed"},
    {ERR_ABORTED, "ERR_ABORTED", "Aborted"},
    {ERR_TIMED_OUT, "ERR_TIMED_OUT", "TimedOut"},
    {ERR_ACCESS_DENIED, "ERR_ACCESS_DENIED", "AccessDenied"},
    {ERR_FILE_NOT_FOUND, "ERR_FILE_NOT_FOUND", ""},
    {ERR_INVALID_ARGUMENT, "ERR_INVALID_ARGUMENT", ""},
    {ERR_UNEXPECTED, "ERR_UNEXPECTED", ""},
    {ERR_BLOCKED_BY_CLIENT, "ERR_BLOCKED_BY_CLIENT", "BlockedByClient"},
    {ERR_BLOCKED_BY_RESPONSE, "ERR_BLOCKED_BY_RESPONSE", "BlockedByResponse"},
    {ERR_NETWORK_CHANGED, "ERR_NETWORK_CHANGED", ""},
    {ERR_CONNECTION_CLOSED, "ERR_CONNECTION_CLOSED", "ConnectionClosed"},
    {ERR_CONNECTION_RESET, "ERR_CONNECTION_RESET", "ConnectionReset"},
    {ERR_CONNECTION_REFUSED, "ERR_CONNECTION_REFUSED", "ConnectionRefused"},
    {ERR_CONNECTION_ABORTED, "ERR_CONNECTION_ABORTED", "ConnectionAborted"},
    {ERR_CONNECTION_FAILED, "ERR_CONNECTION_FAILED", "ConnectionFailed"},
    {ERR_NAME_NOT_RESOLVED, "ERR_NAME_NOT_RESOLVED", "NameNotResolved"},
    {ERR_INTERNET_DISCONNECTED, "ERR_INTERNET_DISCONNECTED", "InternetDisconnected"},
    {ERR_SSL_PROTOCOL_ERROR, "ERR_SSL_PROTOCOL_ERROR", ""},
    {ERR_ADDRESS_INVALID, "ERR_ADDRESS_INVALID", ""},
    {ERR_ADDRESS_UNREACHABLE, "ERR_ADDRESS_UNREACHABLE", "AddressUnreachable"},
    {ERR_CONNECTION_TIMED_OUT, "ERR_CONNECTION_TIMED_OUT", ""},
    {ERR_NAME_RESOLUTION_FAILED, "ERR_NAME_RESOLUTION_FAILED", ""},
    {ERR_CERT_COMMON_NAME_INVALID, "ERR_CERT_COMMON_NAME_INVALID", ""},
    {ERR_CERT_DATE_INVALID, "ERR_CERT_DATE_INVALID", ""},
    {ERR_CERT_AUTHORITY_INVALID, "ERR_CERT_AUTHORITY_INVALID", ""},
    {ERR_INVALID_URL, "ERR_INVALID_URL", ""},
    {ERR_DISALLOWED_URL_SCHEME, "ERR_DISALLOWED_URL_SCHEME", ""},
    {ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME", ""},
    {ERR_TOO_MANY_REDIRECTS, "ERR_TOO_MANY_REDIRECTS", ""},
    {ERR_UNSAFE_PORT, "ERR_UNSAFE_PORT", ""},
    {ERR_INVALID_RESPONSE, "ERR_INVALID_RESPONSE", ""},
    {ERR_EMPTY_RESPONSE, "ERR_EMPTY_RESPONSE", ""},
    {ERR_CACHE_MISS, "ERR_CACHE_MISS", ""},
}};

// substr clamps to the length of `name`, so a name shorter than the prefix compares unequal and
// comes back whole. The result is a view into the caller's text.
std::string_view WithoutPrefix(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
  return name;
}

}  // namespace

cef_errorcode_t NetErrorCodeFromName(std::string_view name) {
  const std::string_view bare = WithoutPrefix(name, "net::");
  for (const auto& error : kNetErrors) {
    // Many rows have no fetch reason. Without the emptiness test, "" or a lone "net::" would match
    // the first such row and give ERR_FILE_NOT_FOUND.
    if (error.name == bare || (!error.fetch_reason.empty() && error.fetch_reason == bare)) {
      return error.code;
    }
  }
  return ERR_FAILED;
}

std::string NetErrorName(cef_errorcode_t code) {
  for (const auto& error : kNetErrors) {
    // Code 0 has no row either, so success also reads as "ERR_FAILED"; test for it before asking
    // for a name.
    if (error.code == code) return std::string(error.name);
  }
  return "ERR_FAILED";
}

}  // namespace engine
