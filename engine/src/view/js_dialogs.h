// JavaScript's alert, confirm and prompt (and the leave-page question) as
// native dialogs owned by the top-level window. The engine's callback thread reads
// the request and keeps the page's streak of dialogs; the dialog itself runs
// modally on the window's thread.
#ifndef VELMORA_ENGINE_VIEW_JS_DIALOGS_H_
#define VELMORA_ENGINE_VIEW_JS_DIALOGS_H_

#include <windows.h>

#include <chrono>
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
  bool stop_dialogs = false;  // the player asked for no more dialogs from this page
};

// Dialogs that a page opens one right after another, as a page that alerts
// in a loop does: from the third in a row, the dialog offers to stop the
// page's dialogs, as browsers do. In a row: opened within kGap of the answer
// to the one before.
class DialogStreak {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kDialogsBeforeOffer = 2;
  static constexpr std::chrono::seconds kGap{3};

  // Counts a dialog opening at `now`; true when it should offer the stop.
  [[nodiscard]] bool OpensWithOffer(Clock::time_point now);
  void Answered(Clock::time_point now) { last_answer_ = now; }

 private:
  int in_a_row_ = 0;
  std::optional<Clock::time_point> last_answer_;
};

// Null for a type this engine does not know.
std::optional<JsDialogRequest> JsDialogRequestFor(const devtools::JavascriptDialog& dialog);
// "127.0.0.1:8080 says", as browsers title these dialogs.
std::wstring JsDialogCaption(const std::string& url);
devtools::Json JsDialogAnswerParams(const JsDialogAnswer& answer);

// Window thread, `page_window` being the page's own window; returns when the
// player has answered, or closed the window around the page.
JsDialogAnswer ShowJsDialog(HWND page_window, const JsDialogRequest& request, bool offers_stop);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_JS_DIALOGS_H_
