/*
 * Translates a window's IME messages into commands that compose and commit text in the page.
 * Handle follows the composition from start to end, and composing_ records whether the page may
 * hold unfinished text that has to be cleared. The caret's rectangle is remembered between
 * messages, so the candidate list can be placed when a composition starts and moved while it runs.
 */
#include "view/ime_input.h"

#include <imm.h>

#include "common/text.h"

namespace engine {

namespace {

// The input context of a window, released on every path.
class InputContext {
 public:
  explicit InputContext(HWND hwnd) : hwnd_(hwnd), context_(ImmGetContext(hwnd)) {}
  ~InputContext() {
    if (context_) ImmReleaseContext(hwnd_, context_);
  }
  InputContext(const InputContext&) = delete;
  InputContext& operator=(const InputContext&) = delete;

  explicit operator bool() const { return context_ != nullptr; }
  HIMC get() const { return context_; }

  std::wstring String(DWORD which) const {
    // The first call, without a buffer, asks for the size in bytes: 6 bytes make 3 characters.
    // Zero means empty text and negative values are errors; both give an empty string.
    const LONG bytes = ImmGetCompositionStringW(context_, which, nullptr, 0);
    if (bytes <= 0) return {};
    std::wstring text(static_cast<size_t>(bytes) / sizeof(wchar_t), L'\0');
    ImmGetCompositionStringW(context_, which, text.data(), static_cast<DWORD>(bytes));
    return text;
  }

 private:
  HWND hwnd_;
  HIMC context_;
};

}  // namespace

// Equal start and end make a caret, not a selection.
InputCommand CompositionCommand(const std::wstring& text, int cursor) {
  return {"Input.imeSetComposition",
          {{"text", Utf8(text)}, {"selectionStart", cursor}, {"selectionEnd", cursor}}};
}

InputCommand CommitCommand(const std::wstring& text) {
  return {"Input.insertText", {{"text", Utf8(text)}}};
}

std::optional<LRESULT> ImeInput::Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                        const Send& send) {
  switch (message) {
    case WM_IME_SETCONTEXT:
      // The page draws the composition; the IME keeps only its candidates.
      return DefWindowProcW(hwnd, message, wparam, lparam & ~ISC_SHOWUICOMPOSITIONWINDOW);
    case WM_IME_STARTCOMPOSITION:
      composing_ = true;
      PlaceCandidates(hwnd);
      return 0;
    case WM_IME_COMPOSITION:
      // Handled here, so that no WM_IME_CHAR types the result a second time.
      OnComposition(hwnd, lparam, send);
      return 0;
    // After a commit composing_ is already false, so no empty composition follows the inserted
    // text.
    case WM_IME_ENDCOMPOSITION:
      if (composing_) send(CompositionCommand(L"", 0));  // ended without a result
      composing_ = false;
      return 0;
    default:
      return std::nullopt;
  }
}

void ImeInput::OnComposition(HWND hwnd, LPARAM flags, const Send& send) {
  InputContext context(hwnd);
  if (!context) return;
  // One message can carry both a result and new composition text. The result goes first, so that
  // the finished text is in the page before the next composition begins.
  if (flags & GCS_RESULTSTR) {
    const std::wstring result = context.String(GCS_RESULTSTR);
    if (!result.empty()) send(CommitCommand(result));
    composing_ = false;
  }
  if (flags & GCS_COMPSTR) {
    const std::wstring text = context.String(GCS_COMPSTR);
    // The position is the return value itself, so no buffer is passed. Without the flag the caret
    // goes to the end of the text.
    const LONG cursor = (flags & GCS_CURSORPOS)
                            ? ImmGetCompositionStringW(context.get(), GCS_CURSORPOS, nullptr, 0)
                            : static_cast<LONG>(text.size());
    send(CompositionCommand(text, static_cast<int>(cursor)));
    // An IME can delete the last composed character without ending the composition; the page then
    // has nothing left to clear.
    composing_ = !text.empty();
  }
}

void ImeInput::SetCaret(HWND hwnd, const RECT& caret) {
  // Kept even when idle, because WM_IME_STARTCOMPOSITION places the list from it.
  caret_ = caret;
  if (composing_) PlaceCandidates(hwnd);
}

void ImeInput::Cancel(HWND hwnd, const Send& send) {
  if (!composing_) return;
  if (InputContext context(hwnd); context)
    ImmNotifyIME(context.get(), NI_COMPOSITIONSTR, CPS_CANCEL, 0);
  // The IME's cancellation covers its own side; the empty composition removes the text from the
  // page.
  send(CompositionCommand(L"", 0));
  composing_ = false;
}

void ImeInput::PlaceCandidates(HWND hwnd) {
  InputContext context(hwnd);
  if (!context) return;
  CANDIDATEFORM form = {};
  form.dwIndex = 0;
  // The list starts at the caret's lower left corner, and the excluded rectangle keeps it from
  // covering the caret.
  form.dwStyle = CFS_EXCLUDE;
  form.ptCurrentPos = {caret_.left, caret_.bottom};
  form.rcArea = caret_;
  ImmSetCandidateWindow(context.get(), &form);
}

}  // namespace engine
