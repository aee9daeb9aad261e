/*
 * Follows each download from its start event to a kept or discarded file. OnWillBegin enters it in
 * downloads_ by guid; completion (OnProgress) and the player's answer (OnAnswer) may come in
 * either order, and both call Settle, which acts once nothing more is awaited. The question on the
 * window's thread works on copies and comes back with the guid, which is looked up anew, since the
 * entry may be gone by then. Attach must come first, as it sets the folder that paths are built
 * from.
 */
#include "core/page_downloads.h"

#include "core/engine.h"
#include "common/log.h"
#include "core/post_back.h"
#include "common/text.h"
#include "launch/host_path.h"
#include "view/download_files.h"
#include "view/download_names.h"
#include "view/download_prompts.h"

namespace engine {

PageDownloads::PageDownloads(PageUi::Send send, std::shared_ptr<WindowTasks> tasks,
                             std::function<HWND()> window)
    : send_(std::move(send)), tasks_(std::move(tasks)), window_(std::move(window)) {}

void PageDownloads::Attach() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  folder_ = DownloadsFolder();
  if (!folder_) {
    Log("the player has no Downloads folder: downloads are refused");
    send_("Browser.setDownloadBehavior", {{"behavior", "deny"}}, {});
    return;
  }
  // Sent on the page's session, the downloads' events come on it too, and only this page's.
  send_("Browser.setDownloadBehavior",
        devtools::DownloadBehaviorParams(Utf8(BrowserSidePath(*folder_))), {});
}

const PageDownloads::Events PageDownloads::kDownloadEvents = {
    Events::On<devtools::ParseDownloadWillBegin, &PageDownloads::OnWillBegin>(
        "Browser.downloadWillBegin"),
    Events::On<devtools::ParseDownloadProgress, &PageDownloads::OnProgress>(
        "Browser.downloadProgress"),
};

void PageDownloads::OnEvent(const devtools::Message& message) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  kDownloadEvents.Dispatch(*this, message);
}

void PageDownloads::OnWillBegin(const devtools::DownloadStart& start) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // The guid becomes a file's name in the player's folder: only a guid may.
  if (!folder_ || !IsDownloadGuid(start.guid)) {
    // Never entered in downloads_, so its later progress events find nothing and no notice is
    // shown.
    Cancel(start.guid);
    return;
  }
  Download& download = downloads_[start.guid];
  download.name = SafeDownloadName(Wide(start.suggested_name));
  download.url = start.url;
  download.runs_code = RunsCodeWhenOpened(download.name);
  // No answer is needed, so completion alone settles it.
  if (!download.runs_code) return;
  HWND window = window_();
  if (!window) {
    // Erased before the cancel, so the canceled event that follows does not count as a failure to
    // tell of.
    downloads_.erase(start.guid);
    Cancel(start.guid);
    return;
  }
  // Asked while the file comes: it is kept only once the player says so.
  tasks_->Post(window, [weak = weak_from_this(), guid = start.guid, name = download.name,
                        url = download.url](HWND window) {
    const bool keep = AskToKeepDownload(window, name, url);
    PostBack<PageDownloads>(weak, [guid, keep](PageDownloads& page) { page.OnAnswer(guid, keep); });
  });
}

// A cancel after the player's no has kept == false and passes in silence; with a yes or no answer
// yet, value_or(true) leads to the failure notice.
void PageDownloads::OnProgress(const devtools::DownloadProgress& progress) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const auto found = downloads_.find(progress.guid);
  if (found == downloads_.end()) return;
  if (progress.state == devtools::DownloadState::kCompleted) {
    found->second.complete = true;
    Settle(progress.guid);
  } else if (progress.state == devtools::DownloadState::kCanceled) {
    // Cancelled by the player's no, or failed on the way.
    if (found->second.kept.value_or(true)) Tell(FailedDownloadNotice(found->second.name), {});
    downloads_.erase(found);
  }
}

void PageDownloads::OnAnswer(const std::string& guid, bool keep) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const auto found = downloads_.find(guid);
  if (found == downloads_.end()) return;
  found->second.kept = keep;
  // A no during the transfer only cancels: Settle finds it incomplete and leaves the entry for the
  // canceled event. After completion, Settle discards the file.
  if (!keep && !found->second.complete) Cancel(guid);
  Settle(guid);
}

void PageDownloads::Settle(const std::string& guid) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const auto found = downloads_.find(guid);
  if (found == downloads_.end()) return;
  const Download& download = found->second;
  if (!download.complete || (download.runs_code && !download.kept)) return;
  const std::wstring staged = *folder_ + L"\\" + Wide(guid);
  // An empty kept is not equal to false, so a file that needed no answer goes on to KeepDownload.
  if (download.kept == false) {
    DiscardDownload(staged);
  } else if (const auto kept = KeepDownload(staged, *folder_, download.name)) {
    // Cuts off the folder and its backslash: for a folder of 12 characters the name starts at 13.
    Tell(SavedDownloadNotice(kept->substr(folder_->size() + 1)), *kept);
  } else {
    Tell(FailedDownloadNotice(download.name), {});
  }
  downloads_.erase(found);
}

void PageDownloads::Tell(const std::wstring& text, const std::wstring& file) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  tasks_->Post(window_(), [text, file](HWND window) { ShowDownloadNotice(window, text, file); });
}

void PageDownloads::Abandon() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // The map is emptied first, so late events and answers find no entry. An entry here implies that
  // folder_ is set.
  for (const auto& [guid, download] : std::exchange(downloads_, {})) {
    if (download.complete) {
      DiscardDownload(*folder_ + L"\\" + Wide(guid));
    } else {
      Cancel(guid);
    }
  }
}

void PageDownloads::Cancel(const std::string& guid) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // On the browser's own session: the page's may be gone with the page.
  if (auto root = Engine::Get().root()) root->Send("Browser.cancelDownload", {{"guid", guid}});
}

}  // namespace engine
