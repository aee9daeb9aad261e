#include "view/js_dialogs.h"

#include "common/text.h"
#include "view/page_dialog.h"

namespace engine {

namespace {

constexpr wchar_t kLeavePageQuestion[] =
    L"Leave this page?\n\nChanges that you made may not be saved.";

std::optional<JsDialogType> TypeNamed(const std::string& name) {
  if (name == "alert") return JsDialogType::kAlert;
  if (name == "confirm") return JsDialogType::kConfirm;
  if (name == "prompt") return JsDialogType::kPrompt;
  if (name == "beforeunload") return JsDialogType::kBeforeUnload;
  return std::nullopt;
}

}  // namespace

std::optional<JsDialogRequest> JsDialogRequestFor(const devtools::JavascriptDialog& dialog) {
  const std::optional<JsDialogType> type = TypeNamed(dialog.type);
  if (!type) return std::nullopt;
  return JsDialogRequest{*type, Wide(dialog.message), Wide(dialog.default_prompt), dialog.url};
}

std::wstring JsDialogCaption(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return L"This page says";
  const size_t host_start = scheme + 3;
  const size_t host_end = url.find_first_of("/?#", host_start);
  std::string host = url.substr(host_start, host_end - host_start);
  if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  if (host.empty()) return L"This page says";
  return Wide(host) + L" says";
}

devtools::Json JsDialogAnswerParams(const JsDialogAnswer& answer) {
  devtools::Json params = {{"accept", answer.accept}};
  if (answer.accept && !answer.prompt_text.empty()) params["promptText"] = Utf8(answer.prompt_text);
  return params;
}

bool DialogStreak::OpensWithOffer(Clock::time_point now) {
  if (!last_answer_ || now - *last_answer_ > kGap) in_a_row_ = 0;
  return ++in_a_row_ > kDialogsBeforeOffer;
}

JsDialogAnswer ShowJsDialog(HWND page_window, const JsDialogRequest& request, bool offers_stop) {
  PageDialog dialog;
  dialog.caption = JsDialogCaption(request.url);
  dialog.message =
      request.type == JsDialogType::kBeforeUnload ? kLeavePageQuestion : request.message;
  dialog.asks_text = request.type == JsDialogType::kPrompt;
  dialog.default_text = request.default_prompt;
  dialog.can_cancel = request.type != JsDialogType::kAlert;
  dialog.offers_stop = offers_stop;
  const PageDialogResult result = ShowPageDialog(page_window, dialog);
  return {result.accepted, result.text, result.stop_dialogs};
}

}  // namespace engine
