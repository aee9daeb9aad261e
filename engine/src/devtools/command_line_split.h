// Splitting and quoting command lines by the rules of Windows'
// CommandLineToArgvW, so that a line we put together is read back the same
// by the program it starts. Pure functions.
#ifndef VELMORA_ENGINE_DEVTOOLS_COMMAND_LINE_SPLIT_H_
#define VELMORA_ENGINE_DEVTOOLS_COMMAND_LINE_SPLIT_H_

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Words of `line`: blanks separate them, double quotes group, 2n backslashes
// before a quote give n backslashes, 2n+1 give n and a literal quote, and a
// quote right after a closing quote inside a quoted run is literal.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

// `word`, quoted only when it needs to be, so that SplitCommandLine gives it
// back unchanged.
std::wstring QuoteCommandLineWord(std::wstring_view word);

// Words joined with single spaces, each quoted as needed.
std::wstring JoinCommandLine(const std::vector<std::wstring>& words);

}  // namespace engine

#endif  // VELMORA_ENGINE_DEVTOOLS_COMMAND_LINE_SPLIT_H_
