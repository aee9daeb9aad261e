/*
 * Appends a fixed list of switches to the engine's command line, ignoring which kind of process it
 * is for.
 */
#include "app/simple_app.h"

namespace {
constexpr const char* kAppendedSwitches[] = {"--enable-system-flash", "--enable-npapi"};
}  // namespace

void SimpleApp::OnBeforeCommandLineProcessing(const CefString&,
                                              CefRefPtr<CefCommandLine> command_line) {
  for (const char* name : kAppendedSwitches) command_line->AppendSwitch(CefString(name));
}
