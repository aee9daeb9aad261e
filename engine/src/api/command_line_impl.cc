/*
 * Parses a command line into a program, switches and arguments, and writes it back in a fixed
 * order. Text or argv is reduced to words, and the switches among them go through the same append
 * path that callers use. Switches are held twice: a map by lower-case name for lookups, and a list
 * of words in order of addition for output. The process's own line is parsed once and then locked,
 * after which the changing methods silently do nothing.
 */
#include "api/command_line_impl.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "devtools/command_line_split.h"

namespace engine {

namespace {

size_t SwitchPrefixLength(const std::wstring& word) {
  // The longer prefix has to be tried first, or "--name" would match "-" and keep a dash in its
  // name.
  if (word.starts_with(L"--")) return 2;
  if (word.starts_with(L"-") || word.starts_with(L"/")) return 1;
  return 0;
}

std::wstring Lowercase(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

}  // namespace

std::wstring SwitchNameOf(const std::wstring& word) {
  const size_t prefix = SwitchPrefixLength(word);
  if (prefix == 0 || word.size() == prefix) return {};
  // For "--Type=gpu" the "=" is at 6, so 6 - 2 = 4 characters give "type". With no "=", `npos -
  // prefix` is still far beyond the end and substr takes the rest. "--=x" gives an empty name and
  // so counts as no switch.
  return Lowercase(word.substr(prefix, word.find(L'=') - prefix));
}

// `read_only_` is not carried over, so a copy of the locked process line can be edited;
// CefExecuteProcess hands the application such a copy.
CefRefPtr<CefCommandLine> CommandLineImpl::Copy() {
  CefRefPtr<CommandLineImpl> copy = new CommandLineImpl();
  copy->wrapper_ = wrapper_;
  copy->program_ = program_;
  copy->switches_ = switches_;
  copy->switch_words_ = switch_words_;
  copy->arguments_ = arguments_;
  return copy.get();
}

void CommandLineImpl::InitFromArgv(int argc, const char* const* argv) {
  std::vector<std::wstring> words;
  for (int i = 0; i < argc; ++i) words.push_back(CefString(argv[i]).ToWString());
  InitFromWords(words);
}

void CommandLineImpl::InitFromString(const CefString& command_line) {
  InitFromWords(SplitCommandLine(command_line.ToWString()));
}

// The first word is the program whatever it looks like. After a bare "--" the remaining words are
// arguments: "app --a=1 -- --b" gives the switch a with value 1 and the argument "--b".
void CommandLineImpl::InitFromWords(const std::vector<std::wstring>& words) {
  if (read_only_) return;
  Reset();
  if (words.empty()) return;
  program_ = words.front();
  bool switches_ended = false;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::wstring& word = words[i];
    if (!switches_ended && word == L"--") {
      switches_ended = true;
      continue;
    }
    const std::wstring name = switches_ended ? std::wstring() : SwitchNameOf(word);
    if (name.empty()) {
      arguments_.push_back(word);
      continue;
    }
    const size_t equals = word.find(L'=');
    if (equals == std::wstring::npos) {
      AppendSwitch(word);
    } else {
      // Splits at the first "=" only, so "--x=a=b" keeps "a=b" as its value. The prefix is still
      // on the name and is removed in AppendSwitchWithValue.
      AppendSwitchWithValue(word.substr(0, equals), word.substr(equals + 1));
    }
  }
}

void CommandLineImpl::Reset() {
  if (read_only_) return;
  wrapper_.clear();
  program_.clear();
  switches_.clear();
  switch_words_.clear();
  arguments_.clear();
}

void CommandLineImpl::GetArgv(std::vector<CefString>& argv) {
  argv.assign(wrapper_.begin(), wrapper_.end());
  argv.push_back(program_);
  for (const auto& word : switch_words_) argv.push_back(word);
  // Written only ahead of arguments, so that one beginning with a dash is not taken for a switch
  // when the line is parsed again.
  if (!arguments_.empty()) argv.push_back(L"--");
  for (const auto& word : arguments_) argv.push_back(word);
}

CefString CommandLineImpl::GetCommandLineString() {
  std::vector<CefString> argv;
  GetArgv(argv);
  std::vector<std::wstring> words;
  for (const auto& word : argv) words.push_back(word.ToWString());
  return JoinCommandLine(words);
}

void CommandLineImpl::SetProgram(const CefString& program) {
  if (!read_only_) program_ = program.ToWString();
}

// The prefix is not stripped here, unlike in AppendSwitch: ask for "type", not "--type". Case does
// not matter.
bool CommandLineImpl::HasSwitch(const CefString& name) {
  return switches_.contains(Lowercase(name.ToWString()));
}

// A missing switch and one without a value both give an empty string; HasSwitch tells them apart.
CefString CommandLineImpl::GetSwitchValue(const CefString& name) {
  const auto found = switches_.find(Lowercase(name.ToWString()));
  return found == switches_.end() ? CefString() : CefString(found->second);
}

void CommandLineImpl::GetSwitches(SwitchMap& switches) {
  switches.clear();
  for (const auto& [name, value] : switches_) switches[name] = value;
}

void CommandLineImpl::AppendSwitch(const CefString& name) {
  AppendSwitchWithValue(name, CefString());
}

// Adding a name again replaces its value in the map but keeps both words in the list. After a=1
// and a=2, lookups give 2 while the output holds "--a=1 --a=2", which parses back to 2. A name
// that is empty after its prefix is dropped.
void CommandLineImpl::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  if (read_only_) return;
  const std::wstring given = name.ToWString();
  const size_t prefix = SwitchPrefixLength(given);
  const std::wstring key = Lowercase(given.substr(prefix));
  if (key.empty()) return;
  switches_[key] = value.ToWString();
  std::wstring word = L"--" + key;
  if (!value.empty()) word += L"=" + value.ToWString();
  switch_words_.push_back(std::move(word));
}

void CommandLineImpl::GetArguments(ArgumentList& arguments) {
  arguments.assign(arguments_.begin(), arguments_.end());
}

void CommandLineImpl::AppendArgument(const CefString& argument) {
  if (!read_only_) arguments_.push_back(argument.ToWString());
}

void CommandLineImpl::PrependWrapper(const CefString& wrapper) {
  if (read_only_) return;
  const std::vector<std::wstring> words = SplitCommandLine(wrapper.ToWString());
  // Inserted as a block at the front, so the latest wrapper runs outermost: "a b" and then "c"
  // give c, a, b, program.
  wrapper_.insert(wrapper_.begin(), words.begin(), words.end());
}

// The static's initialiser runs once, even if several threads make the first call together. The
// lock is set after parsing, since InitFromWords refuses to fill a read-only object.
CefRefPtr<CommandLineImpl> ProcessCommandLine() {
  static const CefRefPtr<CommandLineImpl> line = [] {
    CefRefPtr<CommandLineImpl> parsed = new CommandLineImpl();
    parsed->InitFromString(GetCommandLineW());
    parsed->read_only_ = true;
    return parsed;
  }();
  return line;
}

}  // namespace engine

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
  return new engine::CommandLineImpl();
}

// Each call returns the same locked object; use Copy to get one that can be changed.
CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  return engine::ProcessCommandLine().get();
}
