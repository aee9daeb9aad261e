// A small modal dialog that asks for one line of text: JavaScript's prompt.
// Built in memory, so it needs no resource script. Window thread.
#ifndef VELMORA_ENGINE_VIEW_PROMPT_DIALOG_H_
#define VELMORA_ENGINE_VIEW_PROMPT_DIALOG_H_

#include <windows.h>

#include <optional>
#include <string>

namespace engine {

// The dialog's controls, for whoever drives it (tests, accessibility tools).
inline constexpr int kPromptMessageId = 100;
inline constexpr int kPromptTextId = 101;

// The text typed, or null when the player cancelled.
std::optional<std::wstring> ShowPromptDialog(HWND owner, const std::wstring& caption,
                                             const std::wstring& message,
                                             const std::wstring& default_text);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PROMPT_DIALOG_H_
