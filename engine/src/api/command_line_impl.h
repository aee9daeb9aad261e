// The engine's CefCommandLine: argv kept as wrapper, program, switches and
// arguments, in that order.
#ifndef VELMORA_ENGINE_API_COMMAND_LINE_IMPL_H_
#define VELMORA_ENGINE_API_COMMAND_LINE_IMPL_H_

#include <map>
#include <string>
#include <vector>

#include "include/cef_command_line.h"

namespace engine {

class CommandLineImpl : public CefCommandLine {
 public:
  explicit CommandLineImpl(bool read_only = false) : read_only_(read_only) {}

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return read_only_; }
  CefRefPtr<CefCommandLine> Copy() override;
  void InitFromArgv(int argc, const char* const* argv) override;
  void InitFromString(const CefString& command_line) override;
  void Reset() override;
  void GetArgv(std::vector<CefString>& argv) override;
  CefString GetCommandLineString() override;
  // The wrapper's program once one is prepended.
  CefString GetProgram() override { return wrapper_.empty() ? program_ : wrapper_.front(); }
  void SetProgram(const CefString& program) override;
  bool HasSwitches() override { return !switches_.empty(); }
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(SwitchMap& switches) override;
  void AppendSwitch(const CefString& name) override;
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override;
  bool HasArguments() override { return !arguments_.empty(); }
  void GetArguments(ArgumentList& arguments) override;
  void AppendArgument(const CefString& argument) override;
  void PrependWrapper(const CefString& wrapper) override;

  // The switch words in the order they were added ("--name" or
  // "--name=value"), for the browser's own command line.
  [[nodiscard]] const std::vector<std::wstring>& switch_words() const { return switch_words_; }

 private:
  void InitFromWords(const std::vector<std::wstring>& words);

  friend CefRefPtr<CommandLineImpl> ProcessCommandLine();

  bool read_only_;
  std::vector<std::wstring> wrapper_;
  std::wstring program_;
  std::map<std::wstring, std::wstring> switches_;
  std::vector<std::wstring> switch_words_;
  std::vector<std::wstring> arguments_;

  IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

// The name of a switch word without its prefix ("--", "-" or "/"), in lower
// case; empty when `word` is no switch.
std::wstring SwitchNameOf(const std::wstring& word);

// The process's own command line, parsed once; read-only.
CefRefPtr<CommandLineImpl> ProcessCommandLine();

}  // namespace engine

#endif  // VELMORA_ENGINE_API_COMMAND_LINE_IMPL_H_
