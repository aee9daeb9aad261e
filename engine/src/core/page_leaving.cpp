// BrowserImpl on the engine's callback thread: closing the browser asks the page
// first, as closing a browser's tab does. Page.close runs the page's
// beforeunload; a page that asks gets the player's leave-page question
// (PageUi shows it), and Stay keeps everything as it was. Once the page lets
// go (its target goes), or has neither asked nor gone within the bound, the
// client hears DoClose and the top-level window is asked to close, which
// destroys this browser's window and so closes the browser.
#include "core/browser_impl.h"
#include "core/engine.h"

namespace engine {

void BrowserImpl::AskPageToLeave() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Asked already: the question may be up, or the window on its way out.
  if (leaving_) return;
  leaving_ = true;
  // No page to ask: the browser has stopped, or never came.
  if (!session_) {
    LetGo();
    return;
  }
  Send("Page.close", {});
  ArmLeaveBound();
}

void BrowserImpl::ArmLeaveBound() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const unsigned round = ++leave_round_;
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().PostDelayed(
      [self, round] {
        // A page whose handler never returns (or that is stuck in another dialog) is left anyway.
        if (self->leaving_ && !self->leave_question_open_ && self->leave_round_ == round &&
            !self->closed_)
          self->LetGo();
      },
      kLeaveAnswerMs);
}

void BrowserImpl::OnDialogOpening(const devtools::JavascriptDialog& dialog) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (leaving_ && dialog.type == "beforeunload") leave_question_open_ = true;
}

void BrowserImpl::OnDialogClosed(const devtools::DialogClosed& closed) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (!std::exchange(leave_question_open_, false)) return;
  // Leave: the page goes, and its target with it (OnPageGone), within the bound again. Stay: the
  // page stays as it was, and the next close asks again.
  if (closed.accepted) {
    ArmLeaveBound();
  } else {
    leaving_ = false;
  }
}

void BrowserImpl::OnPageGone() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (!leaving_) {
    CloseNow();
    return;
  }
  // The page let itself be left: its target is gone already, and the window goes next.
  session_.reset();
  LetGo();
}

void BrowserImpl::LetGo() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  auto handler = client_ ? client_->GetLifeSpanHandler() : nullptr;
  if (handler && handler->DoClose(this)) return;
  HWND window = window_;
  HWND top_level = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (top_level && IsWindow(top_level)) {
    PostMessageW(top_level, WM_CLOSE, 0, 0);
  } else {
    CloseNow();
  }
}

}  // namespace engine
