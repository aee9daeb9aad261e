// What a browser keeps of its pages' document requests between the events
// that concern them: the loads under way, by the Network domain's request id
// (Network.loadingFailed names neither their frame nor their address); the
// HTML that LoadString is to answer a frame's next request with; the frames
// whose failed load has yet to commit the browser's own error page, which a
// LoadString for that address waits for; and each frame's last response
// status, for OnLoadEnd.
//
// Threads: the engine's callback thread, as the browser that owns it. Pure.
#ifndef VELMORA_ENGINE_CORE_DOCUMENT_LOADS_H_
#define VELMORA_ENGINE_CORE_DOCUMENT_LOADS_H_

#include <map>
#include <optional>
#include <string>

namespace engine {

class DocumentLoads {
 public:
  struct Load {
    std::string frame_id;
    std::string url;
  };

  // A document request let through to the network.
  void Started(const std::string& network_id, Load load) { loads_[network_id] = std::move(load); }
  void Finished(const std::string& network_id) { loads_.erase(network_id); }
  // The load that failed, if it was one of ours; it is over either way.
  std::optional<Load> Failed(const std::string& network_id);

  // LoadString: the frame's next request for `url` is answered with `html`.
  void AnswerWithHtml(const std::string& frame_id, std::string url, std::string html);
  // The HTML for this request, if one was asked for; it answers once.
  std::optional<std::string> TakeHtml(const std::string& frame_id, const std::string& url);

  // A failed load whose frame commits the browser's own error page next.
  void ExpectErrorPage(const std::string& frame_id, std::string url);
  // Whether HTML for `url` is to wait for the frame's error page for it: loaded from there, it
  // takes that page's place in the history instead of adding an entry of its own.
  [[nodiscard]] bool AwaitsErrorPage(const std::string& frame_id, const std::string& url) const;
  // A commit in the frame, the browser's error page for `unreachable_url` or (empty) any other
  // page. Returns the failed address when HTML waits for this error page; HTML that waited for a
  // frame that went elsewhere is dropped.
  std::optional<std::string> Committed(const std::string& frame_id,
                                       const std::string& unreachable_url);
  // The frame has left its page.
  void ForgetFrame(const std::string& frame_id);

  void SetStatus(const std::string& frame_id, int status_code) { status_[frame_id] = status_code; }
  // 200 when no response was seen.
  [[nodiscard]] int StatusOf(const std::string& frame_id) const;

  // The browser went away: nothing under way survives it.
  void Clear();

 private:
  struct Html {
    std::string url;
    std::string html;
  };
  std::map<std::string, Load> loads_;                   // by Network request id
  std::map<std::string, Html> html_;                    // by frame
  std::map<std::string, std::string> error_pages_due_;  // by frame: the address that failed
  std::map<std::string, int> status_;                   // by frame
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_DOCUMENT_LOADS_H_
