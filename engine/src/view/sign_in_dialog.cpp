/*
 * Asks for a user name and password in a page dialog and returns them as UTF-8. SignInMessage
 * builds the text, passing the origin and realm through OneLine first.
 */
#include "view/sign_in_dialog.h"

#include "common/text.h"
#include "view/page_dialog.h"

namespace engine {

namespace {

std::wstring OneLine(std::wstring text, size_t max_chars) {
  // Line breaks and tabs become spaces, so the text can't start a line of its own.
  for (wchar_t& c : text) {
    if (c < L' ' || c == 0x7F) c = L' ';
  }
  // The dots come on top of the limit: 150 characters cut at 100 give 103.
  if (text.size() > max_chars) text = text.substr(0, max_chars) + L"...";
  return text;
}

}  // namespace

std::wstring SignInMessage(const devtools::AuthRequest& request) {
  std::wstring message = (request.from_proxy ? L"The proxy " : L"The site ") +
                         OneLine(Wide(request.origin), 200) +
                         L" asks for a user name and password.";
  if (!request.realm.empty())
    message += L"\r\nIt says: \"" + OneLine(Wide(request.realm), kMaxRealmChars) + L"\"";
  return message;
}

std::optional<devtools::Credentials> ShowSignInDialog(HWND page_window,
                                                      const devtools::AuthRequest& request) {
  PageDialog dialog;
  dialog.caption = L"Sign in";
  dialog.message = SignInMessage(request);
  dialog.fields = {{L"User name:", L""}, {L"Password:", L"", true}};
  dialog.accept_label = L"Sign in";
  dialog.cancel_label = L"Cancel";
  const PageDialogResult result = ShowPageDialog(page_window, dialog);
  // The texts are read by position, in the order of dialog.fields; empty ones still count as an
  // answer.
  if (!result.accepted || result.texts.size() != 2) return std::nullopt;
  return devtools::Credentials{Utf8(result.texts[0]), Utf8(result.texts[1])};
}

}  // namespace engine
