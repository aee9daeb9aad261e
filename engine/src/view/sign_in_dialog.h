// The sign-in a site or a proxy asks for (HTTP authentication): a native
// dialog that names who asks, by its origin, with its realm in its own words,
// and takes a user name and password for that one request. Nothing of the
// answer is kept here: the browser keeps what it keeps. Window thread for the
// dialog; the words are pure.
#ifndef VELMORA_ENGINE_VIEW_SIGN_IN_DIALOG_H_
#define VELMORA_ENGINE_VIEW_SIGN_IN_DIALOG_H_

#include <windows.h>

#include <optional>
#include <string>

#include "devtools/protocol.h"

namespace engine {

// The realm is the asker's text: cut to kMaxRealmChars and kept on one line,
// after the origin, which it can never push out of sight.
inline constexpr size_t kMaxRealmChars = 100;
std::wstring SignInMessage(const devtools::AuthRequest& request);

// The player's user name and password; null for Cancel, or when the window
// around the page went away.
std::optional<devtools::Credentials> ShowSignInDialog(HWND page_window,
                                                      const devtools::AuthRequest& request);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_SIGN_IN_DIALOG_H_
