// A client for the engine tests that records every callback it gets, with
// the thread it came on, and applies a small configurable policy.
#ifndef VELMORA_ENGINE_TESTS_SUPPORT_RECORDING_CLIENT_H_
#define VELMORA_ENGINE_TESTS_SUPPORT_RECORDING_CLIENT_H_

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_client.h"

struct RecordedEvent {
  std::string kind{};  // "created", "browse", "popup", "error", "title", "address", "closed"
  std::string url{};   // or the title
  bool main_frame = false;
  bool is_redirect = false;
  int error_code = 0;
  bool on_engine_thread = false;
  // "browse": what the navigating frame showed, and what its parent frame did.
  std::string frame_url{};
  std::string parent_url{};
};

class RecordingClient : public CefClient,
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefRequestHandler,
                        public CefDisplayHandler {
 public:
  // Any thread.
  std::vector<RecordedEvent> Events();
  std::vector<RecordedEvent> EventsOfKind(const std::string& kind);
  [[nodiscard]] bool Has(const std::string& kind, const std::string& url_part);
  // Events of `kind` whose URL holds `url_part`, for the main frame or for sub-frames only.
  [[nodiscard]] size_t CountFor(const std::string& kind, const std::string& url_part,
                                bool main_frame);
  CefRefPtr<CefBrowser> browser();

  // Set before the browser is created.
  std::function<bool(const std::string& url)> cancel_navigation;
  bool show_error_page = false;

  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     WindowOpenDisposition target_disposition, bool user_gesture,
                     const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool is_redirect) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                       const CefString& url) override;

 private:
  void Record(RecordedEvent event);

  std::mutex lock_;
  std::vector<RecordedEvent> events_;
  CefRefPtr<CefBrowser> browser_;

  IMPLEMENT_REFCOUNTING(RecordingClient);
};

#endif  // VELMORA_ENGINE_TESTS_SUPPORT_RECORDING_CLIENT_H_
