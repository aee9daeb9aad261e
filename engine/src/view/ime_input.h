// IME composition in a browser's child window, so that Chinese (and any
// IME's) text can be typed into the page: the text being composed shows in
// the page's field as the page's own composition, the committed text is
// inserted, and the IME's own composition window stays hidden. Its
// candidate list opens at the page's caret. Window thread.
#ifndef VELMORA_ENGINE_VIEW_IME_INPUT_H_
#define VELMORA_ENGINE_VIEW_IME_INPUT_H_

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "view/input_translation.h"

namespace engine {

// The page's side of a composition; `cursor` in UTF-16 units of `text`.
InputCommand CompositionCommand(const std::wstring& text, int cursor);
InputCommand CommitCommand(const std::wstring& text);

class ImeInput {
 public:
  using Send = std::function<void(InputCommand)>;

  // The WM_IME_* messages; null for any other message, or when the default
  // handling has to run.
  std::optional<LRESULT> Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                const Send& send);
  // Where the page's caret is, in client pixels (not the page's CSS ones):
  // the candidate list opens below it.
  void SetCaret(HWND hwnd, const RECT& caret);
  // Drops an unfinished composition, as when the window loses the focus.
  void Cancel(HWND hwnd, const Send& send);

 private:
  void OnComposition(HWND hwnd, LPARAM flags, const Send& send);
  void PlaceCandidates(HWND hwnd);

  bool composing_ = false;
  RECT caret_ = {0, 0, 0, 0};
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_IME_INPUT_H_
