#include "devtools/visibility.h"

namespace engine::devtools {

namespace {

Command WindowState(int window_id, bool minimized) {
  return {
      Command::To::kBrowser,
      "Browser.setWindowBounds",
      {{"windowId", window_id}, {"bounds", {{"windowState", minimized ? "minimized" : "normal"}}}}};
}

Command FocusEmulation(bool enabled) {
  return {Command::To::kPage, "Emulation.setFocusEmulationEnabled", {{"enabled", enabled}}};
}

}  // namespace

std::vector<Command> VisibilityCommands(bool hidden, std::optional<int> window_id,
                                        bool screencast_started) {
  std::vector<Command> commands;
  if (hidden) {
    commands.push_back({Command::To::kPage, "Page.stopScreencast", Json::object()});
    // An emulated focus would keep the page visible.
    commands.push_back(FocusEmulation(false));
    if (window_id) commands.push_back(WindowState(*window_id, true));
    return commands;
  }
  if (window_id) commands.push_back(WindowState(*window_id, false));
  commands.push_back(FocusEmulation(true));
  if (screencast_started) {
    commands.push_back({Command::To::kPage, "Page.startScreencast", ScreencastParams()});
  }
  return commands;
}

std::optional<int> ParseWindowForTarget(const Json& result) { return IntAt(result, "windowId"); }

}  // namespace engine::devtools
