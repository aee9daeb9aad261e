/*
 * Hands the browser and the latest title from the engine's callbacks to the benchmark under one
 * lock; just the last title is kept, so a reader has to ask before the next change replaces it.
 */
#include "bench_client.h"

namespace bench {

void BenchClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  std::lock_guard lock(lock_);
  browser_ = browser;
}

void BenchClient::OnTitleChange(CefRefPtr<CefBrowser>, const CefString& title) {
  // Taken before the lock, so waiting for it does not count.
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(lock_);
  title_ = title.ToString();
  title_time_ = now;
}

CefRefPtr<CefBrowser> BenchClient::browser() {
  std::lock_guard lock(lock_);
  return browser_;
}

std::optional<BenchClient::Clock::time_point> BenchClient::TitleSeen(const std::string& title) {
  std::lock_guard lock(lock_);
  if (title_ != title) return std::nullopt;
  return title_time_;
}

std::optional<std::string> BenchClient::TitleAfter(const std::string& prefix) {
  std::lock_guard lock(lock_);
  if (!title_.starts_with(prefix)) return std::nullopt;
  return title_.substr(prefix.size());
}

}  // namespace bench
