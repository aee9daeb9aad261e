// A page's downloads, saved as a browser saves them: into the player's
// Downloads folder under the file's own name (made safe, never over another
// file), never opened; the player is told in the page's window, and a file
// that runs code when opened is kept only once the player says so. The
// browser writes each download into that folder under its guid; once it is
// complete and wanted, it takes its name there.
//
// Threads: every method runs on the engine's callback thread. The question and the
// notice run as window tasks on the child window's thread; the answer comes
// back here, and is dropped for a page that is gone.
#ifndef VELMORA_ENGINE_CORE_PAGE_DOWNLOADS_H_
#define VELMORA_ENGINE_CORE_PAGE_DOWNLOADS_H_

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/event_table.h"
#include "core/page_ui.h"
#include "devtools/protocol.h"
#include "view/window_tasks.h"

namespace engine {

class PageDownloads : public std::enable_shared_from_this<PageDownloads> {
 public:
  PageDownloads(PageUi::Send send, std::shared_ptr<WindowTasks> tasks,
                std::function<HWND()> window);

  // Before the first navigation: downloads go to the Downloads folder.
  void Attach();
  // The events of the page's own session; the others are let by.
  void OnEvent(const devtools::Message& message);
  // The page is closing: what is still coming is cancelled and what waits for the player's
  // answer removed, so that nothing is left in the folder under a guid.
  void Abandon();

 private:
  struct Download {
    std::wstring name;  // made safe
    std::string url;
    bool runs_code = false;
    std::optional<bool> kept;  // the player's answer, for a file that runs code
    bool complete = false;
  };

  using Events = EventTable<PageDownloads>;
  static const Events kDownloadEvents;
  void OnWillBegin(const devtools::DownloadStart& start);
  void OnProgress(const devtools::DownloadProgress& progress);
  void OnAnswer(const std::string& guid, bool keep);
  // Keeps or discards a download once it is complete and, if it must be, answered.
  void Settle(const std::string& guid);
  void Tell(const std::wstring& text, const std::wstring& file);
  void Cancel(const std::string& guid);

  PageUi::Send send_;
  std::shared_ptr<WindowTasks> tasks_;
  std::function<HWND()> window_;
  std::optional<std::wstring> folder_;  // null: nowhere to save, so every download is cancelled
  std::map<std::string, Download> downloads_;  // under way, by guid
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_PAGE_DOWNLOADS_H_
