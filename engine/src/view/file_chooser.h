// <input type=file> as the native open dialog, owned by the top-level
// window. Window thread for the dialog; the parsing is pure.
#ifndef VELMORA_ENGINE_VIEW_FILE_CHOOSER_H_
#define VELMORA_ENGINE_VIEW_FILE_CHOOSER_H_

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// GetOpenFileName's buffer: one path, or with several files chosen the
// folder followed by each name; each ends in a NUL, the list in two.
std::vector<std::wstring> SplitChosenFiles(const std::wstring& buffer);

// The chosen files' full paths; null when the player cancelled.
std::optional<std::vector<std::wstring>> ShowFileChooser(HWND owner, bool multiple);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_FILE_CHOOSER_H_
