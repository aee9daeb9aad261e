/*
 * Carries a page's dialog from its DevTools event to a native dialog and back as answer
 * parameters. A type TypeNamed doesn't recognise yields no request. DialogStreak spans dialogs:
 * OpensWithOffer counts each one as it opens, and Answered must record when it was answered, since
 * the gap is measured from there.
 */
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
  const std::wstring site = PageSite(url);
  return site.empty() ? L"This page says" : site + L" says";
}

devtools::Json JsDialogAnswerParams(const JsDialogAnswer& answer) {
  devtools::Json params = {{"accept", answer.accept}};
  // Alert and confirm have no field, so their text stays empty and promptText is left out.
  if (answer.accept && !answer.prompt_text.empty()) params["promptText"] = Utf8(answer.prompt_text);
  return params;
}

bool DialogStreak::OpensWithOffer(Clock::time_point now) {
  // Dialogs each opening 1 s after the previous answer return false, false, true; a gap of exactly
  // 3 s still continues the streak.
  if (!last_answer_ || now - *last_answer_ > kGap) in_a_row_ = 0;
  return ++in_a_row_ > kDialogsBeforeOffer;
}

JsDialogAnswer ShowJsDialog(HWND page_window, const JsDialogRequest& request, bool offers_stop) {
  PageDialog dialog;
  dialog.caption = JsDialogCaption(request.url);
  dialog.message =
      request.type == JsDialogType::kBeforeUnload ? kLeavePageQuestion : request.message;
  if (request.type == JsDialogType::kPrompt) dialog.fields.push_back({L"", request.default_prompt});
  if (request.type == JsDialogType::kBeforeUnload) {
    dialog.accept_label = L"Leave";
    dialog.cancel_label = L"Stay";
  } else if (request.type != JsDialogType::kAlert) {
    // Alert keeps the empty label, which leaves it a single button.
    dialog.cancel_label = L"Cancel";
  }
  dialog.offers_stop = offers_stop;
  const PageDialogResult result = ShowPageDialog(page_window, dialog);
  // Only an accepted prompt has a text; front() on an empty vector would be undefined.
  return {result.accepted, result.texts.empty() ? std::wstring() : result.texts.front(),
          result.stop_dialogs};
}

}  // namespace engine
