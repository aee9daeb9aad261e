// JavaScript's alert, confirm and prompt (and the leave-page question) as
// native dialogs owned by the top-level window. The engine's UI thread reads
// the request; the dialog itself runs modally on the window's thread.
#ifndef VELMORA_ENGINE_VIEW_JS_DIALOGS_H_
#define VELMORA_ENGINE_VIEW_JS_DIALOGS_H_

#include <windows.h>

#include <optional>
#include <string>

#include "devtools/protocol.h"

namespace engine {

enum class JsDialogType { kAlert, kConfirm, kPrompt, kBeforeUnload };

struct JsDialogRequest {
  JsDialogType type = JsDialogType::kAlert;
  std::wstring message;
  std::wstring default_prompt;
  std::string url;
};

struct JsDialogAnswer {
  bool accept = false;
  std::wstring prompt_text;
};

// Page.javascriptDialogOpening; null for a type this engine does not know.
std::optional<JsDialogRequest> ParseJsDialogOpening(const devtools::Json& params);
// "127.0.0.1:8080 says", as browsers title these dialogs.
std::wstring JsDialogCaption(const std::string& url);
devtools::Json JsDialogAnswerParams(const JsDialogAnswer& answer);

// Window thread; returns when the player has answered.
JsDialogAnswer ShowJsDialog(HWND owner, const JsDialogRequest& request);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_JS_DIALOGS_H_
