/*
 * Asks the user for a line of text in a modal dialog whose template is built in memory, with no
 * resource file. ShowPromptDialog lays out the template, passes a PromptState through the dialog's
 * creation parameter, and waits. PromptProc fills the field from that state and writes the text
 * back on OK. The state can live on the caller's stack because the call returns only after the
 * dialog has closed.
 */
#include "view/prompt_dialog.h"

#include <vector>

namespace engine {

namespace {

// A DLGTEMPLATE with its items, laid out as DialogBoxIndirect reads it:
// WORD-sized fields, each item DWORD-aligned.
class DialogTemplate {
 public:
  DialogTemplate(const std::wstring& caption, short width, short height, WORD items) {
    Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    Dword(0);  // extended style
    // Has to equal the number of Item calls that follow, as the reader takes this many items.
    words_.push_back(items);
    Short(0), Short(0), Short(width), Short(height);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    Text(caption);
    // Size and face name are here because of DS_SETFONT; without that style they would be read as
    // part of the first item.
    words_.push_back(9);  // point size
    Text(L"MS Shell Dlg");
  }

  void Item(DWORD style, short x, short y, short width, short height, WORD id, WORD class_atom,
            const std::wstring& text) {
    // An odd count of words ends off a DWORD boundary: 33 words are 66 bytes, and one more makes
    // 68.
    if (words_.size() % 2) words_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Short(x), Short(y), Short(width), Short(height);
    words_.push_back(id);
    // Says that a predefined class atom follows, not a class name.
    words_.push_back(0xFFFF);
    words_.push_back(class_atom);
    Text(text);
    words_.push_back(0);  // no creation data
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Short(short value) { words_.push_back(static_cast<WORD>(value)); }
  void Text(const std::wstring& text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }

  // Heap storage starts aligned for any type; the template must start on a DWORD.
  std::vector<WORD> words_;
};

constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;

struct PromptState {
  const std::wstring* default_text;
  std::wstring text;
};

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG stores it; messages that come earlier fall to the default case, which
  // does not use it.
  auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<PromptState*>(lparam);
      SetDlgItemTextW(dialog, kPromptTextId, state->default_text->c_str());
      // Selects the whole default, so that typing replaces it.
      SendDlgItemMessageW(dialog, kPromptTextId, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dialog, kPromptTextId));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        HWND edit = GetDlgItem(dialog, kPromptTextId);
        // One more for the terminator, which the resize then drops: "abc" takes a buffer of 4 and
        // ends at 3.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        text.resize(
            static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
        state->text = std::move(text);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Esc and the caption's close button arrive as this command too.
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::wstring> ShowPromptDialog(HWND owner, const std::wstring& caption,
                                             const std::wstring& message,
                                             const std::wstring& default_text) {
  // Sizes are in dialog units. The field and the Cancel button both end at 253 (7 + 246 and 203 +
  // 50), leaving a margin of 7.
  DialogTemplate dialog(caption, 260, 96, 4);
  dialog.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 246, 40, kPromptMessageId, kStatic, message);
  dialog.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 52, 246, 14, kPromptTextId, kEdit, L"");
  dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 146, 74, 50, 15, IDOK, kButton, L"OK");
  dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, 203, 74, 50, 15, IDCANCEL, kButton, L"Cancel");
  PromptState state{&default_text, {}};
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner,
                                                 PromptProc, reinterpret_cast<LPARAM>(&state));
  // Covers a dialog that could not be created as well as Cancel. OK on an empty field returns an
  // empty string, not nullopt.
  if (result != IDOK) return std::nullopt;
  return state.text;
}

}  // namespace engine
