// The benchmark's client: keeps the browser and stamps every title change as
// it arrives. Callbacks on the engine's callback thread; read on the main thread.
#ifndef VELMORA_BENCH_ENGINE_VIEW_BENCH_CLIENT_H_
#define VELMORA_BENCH_ENGINE_VIEW_BENCH_CLIENT_H_

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "include/cef_client.h"

namespace bench {

class BenchClient : public CefClient, public CefLifeSpanHandler, public CefDisplayHandler {
 public:
  using Clock = std::chrono::steady_clock;

  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;

  // Main thread.
  CefRefPtr<CefBrowser> browser();
  // When the title became `title`, if it has.
  std::optional<Clock::time_point> TitleSeen(const std::string& title);
  // The last title that starts with `prefix`, without it.
  std::optional<std::string> TitleAfter(const std::string& prefix);

 private:
  std::mutex lock_;
  CefRefPtr<CefBrowser> browser_;
  std::string title_;
  Clock::time_point title_time_;

  IMPLEMENT_REFCOUNTING(BenchClient);
};

}  // namespace bench

#endif  // VELMORA_BENCH_ENGINE_VIEW_BENCH_CLIENT_H_
