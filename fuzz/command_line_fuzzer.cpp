// Command lines for the browser we start: any line splits without fault, and
// any words (here the input's NUL-separated parts, as a command line holds no
// NUL) come back unchanged from the line they are joined into.
#include "devtools/command_line_split.h"
#include "fuzz_input.h"

#include <string>
#include <string_view>
#include <vector>

using engine::JoinCommandLine;
using engine::SplitCommandLine;

namespace {

std::vector<std::wstring> PartsBetweenNuls(std::wstring_view text) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (size_t nul; (nul = text.find(L'\0', start)) != std::wstring_view::npos; start = nul + 1) {
    parts.emplace_back(text.substr(start, nul - start));
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = fuzz::Utf16Units(data, size);

  const std::vector<std::wstring> split = SplitCommandLine(text);
  FUZZ_CHECK(split.size() <= text.size());

  const std::vector<std::wstring> words = PartsBetweenNuls(text);
  FUZZ_CHECK(SplitCommandLine(JoinCommandLine(words)) == words);
  return 0;
}
