// The native dialog of what a page asks of the player: alert, confirm and
// prompt, the leave-page question, a site's sign-in, whether to keep a
// download. A message, lines of text to fill in, and, once a page has shown
// several in a row, a box to stop its further dialogs. Built in memory, so it
// needs no resource script. Window thread.
//
// It blocks the page's own window only, as a browser's dialog blocks its tab:
// the top-level window stays enabled, so the player can still close it (its
// close box, or Alt+F4 while the dialog has the focus), and closing it
// dismisses the dialog.
#ifndef VELMORA_ENGINE_VIEW_PAGE_DIALOG_H_
#define VELMORA_ENGINE_VIEW_PAGE_DIALOG_H_

#include <windows.h>

#include <string>
#include <vector>

namespace engine {

// The dialog's controls, for whoever drives it (tests, accessibility tools).
inline constexpr int kPageDialogMessageId = 100;
inline constexpr int kPageDialogStopId = 102;
// The first line of text; the next ones follow it (kPageDialogTextId + 1, ...).
inline constexpr int kPageDialogTextId = 110;

struct PageDialogField {
  std::wstring label;   // none for prompt's one line
  std::wstring text;    // filled in at first
  bool secret = false;  // a password: shown as dots
};

struct PageDialog {
  std::wstring caption;
  std::wstring message;
  std::vector<PageDialogField> fields;
  std::wstring accept_label = L"OK";
  std::wstring cancel_label;       // none: the dialog has only the accept button (alert)
  bool cancel_by_default = false;  // Enter answers with Cancel, for a question whose yes can harm
  bool offers_stop = false;
};

struct PageDialogResult {
  bool accepted = false;            // false for Cancel and for a dialog closed with its window
  std::vector<std::wstring> texts;  // of the fields, when accepted
  bool stop_dialogs = false;
};

// Who a dialog speaks for: the host (and port) of `url`, "127.0.0.1:8080";
// empty for an address without one (data:, about:). Pure.
std::wstring PageSite(const std::string& url);

// Owned by `page_window`'s top-level window; returns when answered or when
// that window goes away.
PageDialogResult ShowPageDialog(HWND page_window, const PageDialog& dialog);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PAGE_DIALOG_H_
