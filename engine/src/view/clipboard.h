// Text on the Windows clipboard, for the page's copy, cut and paste. Window
// thread (the clipboard belongs to a window while it is open).
#ifndef VELMORA_ENGINE_VIEW_CLIPBOARD_H_
#define VELMORA_ENGINE_VIEW_CLIPBOARD_H_

#include <windows.h>

#include <optional>
#include <string>

namespace engine {

// The clipboard keeps "\r\n" line ends; pages keep "\n".
std::wstring ToClipboardLineEnds(const std::wstring& page_text);
std::wstring ToPageLineEnds(const std::wstring& clipboard_text);

// Null when the clipboard holds no text or cannot be opened.
std::optional<std::wstring> ReadClipboardText(HWND owner);
[[nodiscard]] bool WriteClipboardText(HWND owner, const std::wstring& text);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_CLIPBOARD_H_
