/*
 * Turns browser callbacks into a list of events that a test can poll from another thread. The
 * callbacks build an event and pass it to Record, which notes the thread and appends under the
 * lock; the queries filter a copy taken under that lock, so recording goes on while a test
 * searches. The two policy members are read without the lock, which is why they must be set before
 * the browser exists.
 */
#include "support/recording_client.h"

#include "include/cef_task.h"

std::vector<RecordedEvent> RecordingClient::Events() {
  std::lock_guard lock(lock_);
  return events_;
}

std::vector<RecordedEvent> RecordingClient::EventsOfKind(const std::string& kind) {
  std::vector<RecordedEvent> matching;
  // The lock is free again once Events() returns, so the filter holds up no callback. The order of
  // recording is kept, and the last element is the latest event of its kind.
  for (auto& event : Events()) {
    if (event.kind == kind) matching.push_back(event);
  }
  return matching;
}

bool RecordingClient::Has(const std::string& kind, const std::string& url_part) {
  for (const auto& event : EventsOfKind(kind)) {
    // For "title" events the text searched is the title, as that is what `url` holds for them.
    if (event.url.find(url_part) != std::string::npos) return true;
  }
  return false;
}

size_t RecordingClient::CountFor(const std::string& kind, const std::string& url_part,
                                 bool main_frame) {
  size_t count = 0;
  // Each comparison adds 0 or 1. Events recorded without a frame, such as titles and popups, have
  // `main_frame` false and count with the sub-frames.
  for (const auto& event : EventsOfKind(kind))
    count += event.main_frame == main_frame && event.url.find(url_part) != std::string::npos;
  return count;
}

CefRefPtr<CefBrowser> RecordingClient::browser() {
  std::lock_guard lock(lock_);
  return browser_;
}

void RecordingClient::Record(RecordedEvent event) {
  event.on_engine_thread = CefCurrentlyOn(TID_UI);
  std::lock_guard lock(lock_);
  events_.push_back(std::move(event));
}

void RecordingClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  {
    // The inner block frees the lock before Record takes it again; std::mutex is not recursive.
    // The browser is stored first, so a test that sees "created" also gets it from browser().
    std::lock_guard lock(lock_);
    browser_ = browser;
  }
  Record({"created"});
}

void RecordingClient::OnBeforeClose(CefRefPtr<CefBrowser>) {
  // Record takes the lock itself and so runs before it is held here. The reference is then
  // dropped, since CEF wants none kept after this callback.
  Record({"closed"});
  std::lock_guard lock(lock_);
  browser_ = nullptr;
}

bool RecordingClient::OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                    const CefString& target_url, const CefString&,
                                    WindowOpenDisposition, bool, const CefPopupFeatures&,
                                    CefWindowInfo&, CefRefPtr<CefClient>&, CefBrowserSettings&,
                                    bool*) {
  Record({"popup", target_url.ToString()});
  // True cancels the popup; the recorded event is its only trace here.
  return true;
}

bool RecordingClient::OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefRequest> request, bool is_redirect) {
  const std::string url = request->GetURL().ToString();
  RecordedEvent event{"browse", url, frame->IsMain(), is_redirect};
  event.frame_url = frame->GetURL().ToString();
  // A main frame has no parent, and `parent_url` then stays empty.
  if (CefRefPtr<CefFrame> parent = frame->GetParent())
    event.parent_url = parent->GetURL().ToString();
  Record(std::move(event));
  // Recorded before the decision, so cancelled navigations are in the list too. True cancels;
  // without a function set, every navigation goes ahead.
  return cancel_navigation && cancel_navigation(url);
}

void RecordingClient::OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                  ErrorCode errorCode, const CefString& errorText,
                                  const CefString& failedUrl) {
  Record({"error", failedUrl.ToString(), frame->IsMain(), false, errorCode});
  if (show_error_page) {
    // The error text goes into the page's title, where a test can wait for it as a "title" event.
    frame->LoadString("<html><head><title>error page " + errorText.ToString() +
                          "</title></head><body>failed</body></html>",
                      failedUrl);
  }
}

void RecordingClient::OnTitleChange(CefRefPtr<CefBrowser>, const CefString& title) {
  Record({"title", title.ToString()});
}

void RecordingClient::OnAddressChange(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                      const CefString& url) {
  Record({"address", url.ToString(), frame->IsMain()});
}
