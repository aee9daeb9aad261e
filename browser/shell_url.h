#pragma once

#include <optional>
#include <string>
#include <string_view>

// The shell hands a URL to the program registered for its scheme by pasting it into a command line
// template such as `mail.exe -compose "%1"`: a quote, a space or a control character in the URL
// would end the argument and start new ones of the page's choosing. The URL the shell gets keeps
// only characters that no command line splits or ends on; every other one is percent-encoded as
// UTF-8, as browsers do for external protocols. Existing percent escapes are kept as they are.
//
// Refused (null): URLs that are not valid UTF-16 (a lone surrogate) or longer than
// kMaxShellUrlLength once encoded, which no handler is obliged to take whole.
inline constexpr size_t kMaxShellUrlLength = 2048;
[[nodiscard]] std::optional<std::wstring> ShellSafeUrl(std::wstring_view url);
