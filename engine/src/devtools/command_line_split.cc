/*
 * Splits a command line into words and joins words into a line, with Windows quoting rules;
 * splitting a joined line gives the same words back.
 */
#include "devtools/command_line_split.h"

namespace engine {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::wstring word;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      if (line[i] == L'\\') {
        size_t slashes = 0;
        while (i < line.size() && line[i] == L'\\') ++slashes, ++i;
        if (i < line.size() && line[i] == L'"') {
          // Before a quote, each pair of backslashes stands for one, and an odd one left over
          // makes the quote literal: three and a quote give \". After an even run the quote stays
          // for the next pass, which toggles quoting.
          word.append(slashes / 2, L'\\');
          if (slashes % 2 == 1) {
            word += L'"';
            ++i;
          }
        } else {
          word.append(slashes, L'\\');
        }
      } else if (line[i] == L'"') {
        ++i;
        // A doubled quote inside quotes is one literal quote, and quoting goes on.
        if (quoted && i < line.size() && line[i] == L'"') {
          word += L'"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else {
        word += line[i++];
      }
    }
    // A bare "" arrives here as an empty word and is kept.
    words.push_back(std::move(word));
  }
  return words;
}

std::wstring QuoteCommandLineWord(std::wstring_view word) {
  if (!word.empty() && word.find_first_of(L" \t\n\r\"") == std::wstring_view::npos) {
    return std::wstring(word);
  }
  std::wstring quoted = L"\"";
  size_t slashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    quoted.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    quoted += c;
  }
  quoted.append(slashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring JoinCommandLine(const std::vector<std::wstring>& words) {
  std::wstring line;
  for (const auto& word : words) {
    // An empty first word is written as "", so an empty line always means no word yet.
    if (!line.empty()) line += L' ';
    line += QuoteCommandLineWord(word);
  }
  return line;
}

}  // namespace engine
