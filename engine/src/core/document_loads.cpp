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

int DocumentLoads::StatusOf(const std::string& frame_id) const {
  const auto found = status_.find(frame_id);
  return found == status_.end() ? 200 : found->second;
}

void DocumentLoads::Clear() {
  loads_.clear();
  html_.clear();
  status_.clear();
}

}  // namespace engine
