// BrowserImpl on the engine's callback thread: a page whose renderer stops
// answering (a script in an endless loop) says so over its last frame, with
// Wait and Reload, as a browser's "page unresponsive" does
// (core/hang_watch.h). The page is asked to evaluate a constant, which only a
// renderer free to run the page's scripts answers.
#include "common/log.h"
#include "core/browser_impl.h"
#include "core/engine.h"

namespace engine {

namespace {

constexpr wchar_t kHungNotice[] = L"This page is not responding.\r\n\r\nWait for it, or reload it.";

}  // namespace

void BrowserImpl::WatchForHang(std::weak_ptr<DevToolsSession> watched) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Each attach of a target watches its own session, until it is gone.
  if (closed_ || !session_ || watched.lock() != session_) return;
  // A crashed page, one of its dialogs or a notice of the client's covers it.
  const bool waiting_for_player =
      page_crashed_ || notice_click_ || (page_ui_ && page_ui_->WaitsForPlayer());
  TakeHangStep(hang_watch_.Tick(HangWatch::Clock::now(), waiting_for_player));
  CefRefPtr<BrowserImpl> self = this;
  Engine::Get().PostDelayed([self, watched] { self->WatchForHang(watched); },
                            static_cast<unsigned>(HangWatch::kAskEvery.count()));
}

void BrowserImpl::TakeHangStep(HangWatch::Step step) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  switch (step) {
    case HangWatch::Step::kAsk: {
      CefRefPtr<BrowserImpl> self = this;
      // Any answer counts, an error too: the renderer gave it.
      session_->Send("Runtime.evaluate", {{"expression", "0"}},
                     [self, asked = std::weak_ptr(session_)](const devtools::Message&) {
                       if (asked.lock() == self->session_)
                         self->TakeHangStep(self->hang_watch_.Answered());
                     });
      break;
    }
    case HangWatch::Step::kShowNotice:
      Log("the page of browser " + std::to_string(identifier_) + " has not answered for " +
          std::to_string(HangWatch::kPatience.count()) + " s");
      surface_->SetNoticeWithChoice(kHungNotice, {L"Wait", L"Reload"});
      break;
    case HangWatch::Step::kClearNotice:
      if (!page_crashed_) surface_->ClearNotice();
      break;
    case HangWatch::Step::kNothing:
      break;
  }
}

void BrowserImpl::OnHungPageChoice(size_t button) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  hang_watch_.Wait(HangWatch::Clock::now());
  if (button == 0) {  // Wait
    surface_->ClearNotice();
    return;
  }
  // Reload: the script that holds the renderer is ended first, or the
  // renderer could not take the navigation.
  surface_->SetNotice(kReloadingNotice, false);
  Send("Runtime.terminateExecution", {});
  Send("Page.navigate", devtools::NavigateParams(last_url_, ""));
}

}  // namespace engine
