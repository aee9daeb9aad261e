#pragma once

#include <string>
#include <string_view>

// The engine's code for a request that was aborted (a new navigation, a stop, a cancelled
// navigation): the frame keeps what it showed and gets no error page.
inline constexpr int kAbortedLoadErrorCode = -3;

[[nodiscard]] constexpr bool ShowsLoadErrorPage(int errorCode) noexcept {
  return errorCode != kAbortedLoadErrorCode;
}

// The page shown in a frame whose load failed. Arguments and result are UTF-8; the failed URL and
// the error text come from the network and the page, so both are escaped for HTML text and can
// never add markup of their own.
[[nodiscard]] std::string LoadErrorPage(std::string_view failedUrl, std::string_view errorText,
                                        int errorCode);
