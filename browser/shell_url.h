#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

// The shell hands a URL to the program registered for its scheme by pasting it into a command line
// template such as `mail.exe -compose "%1"`: a quote, a space or a control character in the URL
// would end the argument and start new ones of the page's choosing. The URL the shell gets keeps
// only characters that no command line splits or ends on; every other one is percent-encoded as
// UTF-8, as browsers do for external protocols. Existing percent escapes are kept as they are, and
// a "%" that starts none is written "%25".
//
// The shell also expands environment variables in the URL, `%NAME%`, whatever its call asks (Wine
// does, measured): a page would learn the player's variables from the address it gets back. So no
// two "%" of the result may enclose the name of a variable (`isVariable`): where an escape and
// the text after it would, the letter after the escape is escaped too ("%ED%49TOR%25"), which
// leaves the address the same one.
//
// Refused, saying why: URLs that are not valid UTF-16 (a lone surrogate), that are longer than
// kMaxShellUrlLength once encoded, or that would name a variable whatever is escaped (an escape
// whose two digits are a variable's whole name, followed by another).
inline constexpr size_t kMaxShellUrlLength = 983;
using IsEnvironmentVariable = std::function<bool(std::wstring_view name)>;
[[nodiscard]] velmora::Result<std::wstring> ShellSafeUrl(std::wstring_view url,
                                                         const IsEnvironmentVariable& isVariable);
