#include "view/page_dialog.h"

#include <vector>

#include "common/text.h"

namespace engine {

namespace {

// A DLGTEMPLATE with its items, laid out as DialogBoxIndirect reads it:
// WORD-sized fields, each item DWORD-aligned.
class DialogTemplate {
 public:
  DialogTemplate(const std::wstring& caption, short width, short height, WORD items) {
    Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    Dword(0);  // extended style
    words_.push_back(items);
    Short(0), Short(0), Short(width), Short(height);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    Text(caption);
    words_.push_back(9);  // point size
    Text(L"MS Shell Dlg");
  }

  void Item(DWORD style, short x, short y, short width, short height, WORD id, WORD class_atom,
            const std::wstring& text) {
    if (words_.size() % 2) words_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Short(x), Short(y), Short(width), Short(height);
    words_.push_back(id);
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

// Posted to itself once the dialog's modal loop runs, which is after the
// dialog box has disabled its owner.
constexpr UINT kFreeOwner = WM_APP + 1;

struct DialogState {
  const PageDialog* dialog;
  HWND page_window;
  PageDialogResult result;
};

int FieldId(size_t index) { return kPageDialogTextId + static_cast<int>(index); }

std::wstring ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Finish(HWND dialog, DialogState& state, bool accepted) {
  state.result.accepted = accepted;
  for (size_t i = 0; accepted && i < state.dialog->fields.size(); ++i)
    state.result.texts.push_back(ItemText(dialog, FieldId(i)));
  state.result.stop_dialogs = IsDlgButtonChecked(dialog, kPageDialogStopId) == BST_CHECKED;
  EndDialog(dialog, accepted ? IDOK : IDCANCEL);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<DialogState*>(lparam);
      EnableWindow(state->page_window, FALSE);
      PostMessageW(dialog, kFreeOwner, 0, 0);
      for (size_t i = 0; i < state->dialog->fields.size(); ++i)
        SetDlgItemTextW(dialog, FieldId(i), state->dialog->fields[i].text.c_str());
      if (!state->dialog->fields.empty()) {
        SendDlgItemMessageW(dialog, kPageDialogTextId, EM_SETSEL, 0, -1);
        SetFocus(GetDlgItem(dialog, kPageDialogTextId));
      } else if (state->dialog->cancel_by_default) {
        SetFocus(GetDlgItem(dialog, IDCANCEL));
      } else {
        return TRUE;  // the system focuses the first button, OK
      }
      return FALSE;  // the focus is set
    case kFreeOwner:
      EnableWindow(GetWindow(dialog, GW_OWNER), TRUE);
      return TRUE;
    case WM_SYSCOMMAND:
      // The dialog has the focus, so Alt+F4 meant for the window reaches it first; a page that
      // alerts in a loop would answer each one with the next. Its own close box still dismisses
      // it: only a close while F4 is down goes to the window, which takes the dialog with it.
      if ((wparam & 0xFFF0) != SC_CLOSE || GetKeyState(VK_F4) >= 0) return FALSE;
      PostMessageW(GetWindow(dialog, GW_OWNER), WM_SYSCOMMAND, SC_CLOSE, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        Finish(dialog, *state, LOWORD(wparam) == IDOK);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::wstring PageSite(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const size_t host_start = scheme + 3;
  const size_t host_end = url.find_first_of("/?#", host_start);
  std::string host = url.substr(host_start, host_end - host_start);
  if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  return Wide(host);
}

PageDialogResult ShowPageDialog(HWND page_window, const PageDialog& dialog) {
  constexpr short kWidth = 260, kMargin = 7, kButtonWidth = 50, kButtonHeight = 15;
  constexpr short kLabelWidth = 50, kFieldHeight = 14;
  short y = kMargin + 40 + 5;  // below the message
  const short fields_y = y;
  y += static_cast<short>(dialog.fields.size() * (kFieldHeight + 4));
  const short stop_y = y;
  if (dialog.offers_stop) y += 10 + 6;
  const short buttons_y = y;
  const short height = buttons_y + kButtonHeight + kMargin;
  const bool can_cancel = !dialog.cancel_label.empty();
  WORD items = 2 + (dialog.offers_stop ? 1 : 0) + (can_cancel ? 1 : 0);
  for (const auto& field : dialog.fields) items += field.label.empty() ? 1 : 2;

  DialogTemplate form(dialog.caption, kWidth, height, items);
  form.Item(SS_LEFT | SS_NOPREFIX, kMargin, kMargin, kWidth - 2 * kMargin, 40, kPageDialogMessageId,
            kStatic, dialog.message);
  for (size_t i = 0; i < dialog.fields.size(); ++i) {
    const PageDialogField& field = dialog.fields[i];
    const short field_y = static_cast<short>(fields_y + i * (kFieldHeight + 4));
    short field_x = kMargin;
    if (!field.label.empty()) {
      form.Item(SS_LEFT | SS_NOPREFIX, kMargin, field_y + 2, kLabelWidth, kFieldHeight - 2,
                static_cast<WORD>(-1), kStatic, field.label);
      field_x += kLabelWidth;
    }
    form.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | (field.secret ? ES_PASSWORD : 0), field_x,
              field_y, kWidth - kMargin - field_x, kFieldHeight, static_cast<WORD>(FieldId(i)),
              kEdit, L"");
  }
  if (dialog.offers_stop) {
    form.Item(BS_AUTOCHECKBOX | WS_TABSTOP, kMargin, stop_y, kWidth - 2 * kMargin, 10,
              kPageDialogStopId, kButton, L"Don't let this page create more dialogs");
  }
  const short cancel_x = kWidth - kMargin - kButtonWidth;
  const short ok_x = can_cancel ? cancel_x - kMargin - kButtonWidth : cancel_x;
  const bool ok_is_default = !(can_cancel && dialog.cancel_by_default);
  form.Item((ok_is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, ok_x, buttons_y,
            kButtonWidth, kButtonHeight, IDOK, kButton, dialog.accept_label);
  if (can_cancel) {
    form.Item((ok_is_default ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON) | WS_TABSTOP, cancel_x, buttons_y,
              kButtonWidth, kButtonHeight, IDCANCEL, kButton, dialog.cancel_label);
  }

  DialogState state{&dialog, page_window, {}};
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), form.get(), GetAncestor(page_window, GA_ROOT),
                          DialogProc, reinterpret_cast<LPARAM>(&state));
  // The page's window may have gone with its top-level window.
  if (IsWindow(page_window)) EnableWindow(page_window, TRUE);
  return state.result;
}

}  // namespace engine
