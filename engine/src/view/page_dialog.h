// The native dialog of a page's alert, confirm and prompt: a message, a line
// of text to fill in for prompt, and, once a page has shown several in a row,
// a box to stop its further dialogs. Built in memory, so it needs no
// resource script. Window thread.
//
// It blocks the page's own window only, as a browser's dialog blocks its tab:
// the top-level window stays enabled, so the player can still close it (its
// close box, or Alt+F4 while the dialog has the focus), and closing it
// dismisses the dialog.
#ifndef VELMORA_ENGINE_VIEW_PAGE_DIALOG_H_
#define VELMORA_ENGINE_VIEW_PAGE_DIALOG_H_

#include <windows.h>

#include <string>

namespace engine {

// The dialog's controls, for whoever drives it (tests, accessibility tools).
inline constexpr int kPageDialogMessageId = 100;
inline constexpr int kPageDialogTextId = 101;
inline constexpr int kPageDialogStopId = 102;

struct PageDialog {
  std::wstring caption;
  std::wstring message;
  bool asks_text = false;  // prompt: an edit field with `default_text`
  std::wstring default_text;
  bool can_cancel = false;
  bool offers_stop = false;
};

struct PageDialogResult {
  bool accepted = false;  // OK; false for Cancel and for a dialog closed with its window
  std::wstring text;
  bool stop_dialogs = false;
};

// Owned by `page_window`'s top-level window; returns when answered or when
// that window goes away.
PageDialogResult ShowPageDialog(HWND page_window, const PageDialog& dialog);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PAGE_DIALOG_H_
