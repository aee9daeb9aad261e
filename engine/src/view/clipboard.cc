/*
 * Moves Unicode text between the page and the Windows clipboard. Reading and writing each hold the
 * clipboard open through a scope object, so the early returns close it too; the two line-end
 * helpers are separate, and the caller applies them.
 */
#include "view/clipboard.h"

#include <cstring>

namespace engine {

namespace {

// Open for as long as it lives; another program may hold the clipboard for a
// moment, so opening tries a few times.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) {
    // Five failed tries sleep about 50 ms in all, and the calling thread waits that long.
    for (int attempt = 0; attempt < 5 && !open_; ++attempt) {
      open_ = OpenClipboard(owner) != FALSE;
      if (!open_) Sleep(10);
    }
  }
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  explicit operator bool() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace

std::wstring ToClipboardLineEnds(const std::wstring& page_text) {
  std::wstring text;
  text.reserve(page_text.size());
  for (size_t i = 0; i < page_text.size(); ++i) {
    // A "\n" that already follows "\r" is left alone: "a\nb\r\nc" becomes "a\r\nb\r\nc", with no
    // doubled "\r".
    if (page_text[i] == L'\n' && (i == 0 || page_text[i - 1] != L'\r')) text += L'\r';
    text += page_text[i];
  }
  return text;
}

std::wstring ToPageLineEnds(const std::wstring& clipboard_text) {
  std::wstring text;
  text.reserve(clipboard_text.size());
  for (size_t i = 0; i < clipboard_text.size(); ++i) {
    // Only a "\r" right before "\n" is dropped; a lone one stays.
    if (clipboard_text[i] == L'\r' && i + 1 < clipboard_text.size() &&
        clipboard_text[i + 1] == L'\n')
      continue;
    text += clipboard_text[i];
  }
  return text;
}

std::optional<std::wstring> ReadClipboardText(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
  OpenClipboardScope clipboard(owner);
  if (!clipboard) return std::nullopt;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (!text) return std::nullopt;
  // The memory belongs to the clipboard, so the text is copied out before it closes. The block's
  // size bounds the search in case the terminator is missing.
  std::wstring copy(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
  GlobalUnlock(data);
  return copy;
}

bool WriteClipboardText(HWND owner, const std::wstring& text) {
  OpenClipboardScope clipboard(owner);
  if (!clipboard || !EmptyClipboard()) return false;
  // Counts the terminator, which CF_UNICODETEXT requires: "ab" takes 6 bytes.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!data) return false;
  if (void* target = GlobalLock(data)) {
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(data);
  }
  // From here on the clipboard owns the memory.
  if (SetClipboardData(CF_UNICODETEXT, data)) return true;
  // The clipboard did not take the memory, so it is still ours to free.
  GlobalFree(data);
  return false;
}

}  // namespace engine
