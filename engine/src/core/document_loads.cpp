/*
 * Follows document loads as they start, fail and commit. After a failure, HTML for the failed
 * address waits until Committed reports the error page; TakeHtml then hands it out at the next
 * request for that address.
 */
#include "core/document_loads.h"

#include <utility>

namespace engine {

std::optional<DocumentLoads::Load> DocumentLoads::Failed(const std::string& network_id) {
  const auto found = loads_.find(network_id);
  if (found == loads_.end()) return std::nullopt;
  Load failed = std::move(found->second);
  loads_.erase(found);
  return failed;
}

void DocumentLoads::AnswerWithHtml(const std::string& frame_id, std::string url, std::string html) {
  // One answer per frame: a newer one replaces the older, whatever its address.
  html_[frame_id] = {std::move(url), std::move(html)};
}

std::optional<std::string> DocumentLoads::TakeHtml(const std::string& frame_id,
                                                   const std::string& url) {
  const auto found = html_.find(frame_id);
  if (found == html_.end() || found->second.url != url) return std::nullopt;
  std::string html = std::move(found->second.html);
  html_.erase(found);
  return html;
}

void DocumentLoads::ExpectErrorPage(const std::string& frame_id, std::string url) {
  error_pages_due_[frame_id] = std::move(url);
}

bool DocumentLoads::AwaitsErrorPage(const std::string& frame_id, const std::string& url) const {
  const auto due = error_pages_due_.find(frame_id);
  return due != error_pages_due_.end() && due->second == url;
}

// Say a load of A failed and HTML for A is waiting. A commit with unreachable_url A returns A and
// keeps the HTML for TakeHtml; a commit with it empty drops the HTML. HTML for another address B
// is left alone either way, as it was not waiting for this page.
std::optional<std::string> DocumentLoads::Committed(const std::string& frame_id,
                                                    const std::string& unreachable_url) {
  const auto due = error_pages_due_.find(frame_id);
  if (due == error_pages_due_.end()) return std::nullopt;
  std::string failed_url = std::move(due->second);
  error_pages_due_.erase(due);
  const auto html = html_.find(frame_id);
  if (html == html_.end() || html->second.url != failed_url) return std::nullopt;
  if (unreachable_url == failed_url) return failed_url;
  html_.erase(html);
  return std::nullopt;
}

void DocumentLoads::ForgetFrame(const std::string& frame_id) {
  // loads_ is left as it is: its entries go by request id and end with Finished or Failed.
  html_.erase(frame_id);
  error_pages_due_.erase(frame_id);
  status_.erase(frame_id);
}

int DocumentLoads::StatusOf(const std::string& frame_id) const {
  const auto found = status_.find(frame_id);
  return found == status_.end() ? 200 : found->second;
}

void DocumentLoads::Clear() {
  loads_.clear();
  html_.clear();
  error_pages_due_.clear();
  status_.clear();
}

}  // namespace engine
