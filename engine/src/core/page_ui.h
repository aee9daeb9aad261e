// What a windowed browser shows natively and headless Chromium shows nowhere,
// for one page: JavaScript dialogs, <select> dropdowns, the file chooser,
// the mouse cursor (the page's own images too), the clipboard, the IME's
// caret, the text menu and title tooltips. It also keeps the page's input in
// order (view/input_queue.h). Downloads are core/page_downloads.h's.
//
// Threads: every method runs on the engine's callback thread. The native parts run
// as window tasks on the child window's thread and post their answers back
// here; an answer for a page that is gone is dropped.
#ifndef VELMORA_ENGINE_CORE_PAGE_UI_H_
#define VELMORA_ENGINE_CORE_PAGE_UI_H_

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/devtools_session.h"
#include "core/event_table.h"
#include "devtools/protocol.h"
#include "view/input_queue.h"
#include "view/js_dialogs.h"
#include "view/window_tasks.h"

namespace engine {

struct CssCursor;
struct CursorImage;
struct SelectPopup;
struct TextMenuState;

class PageUi : public std::enable_shared_from_this<PageUi> {
 public:
  // Sends a command on the page's session.
  using Send = std::function<void(const std::string& method, const devtools::Json& params,
                                  DevToolsSession::Reply reply)>;

  PageUi(Send send, std::shared_ptr<WindowTasks> tasks, std::function<HWND()> window);

  // The commands that switch the page's side on; before the first navigation.
  void Attach(const std::string& main_frame_id);
  // The events of the page's own session; those that are not this object's
  // are let by.
  void OnEvent(const devtools::Message& message);

  // While one of the page's dialogs waits for the player, and the page with
  // it.
  [[nodiscard]] bool WaitsForPlayer() const { return dialogs_shown_ > 0; }

  void Input(InputCommand command);
  // The system clipboard's text goes to the page's clipboard before the
  // paste key that follows it.
  void Paste(const std::wstring& text);

 private:
  using Events = EventTable<PageUi>;
  static const Events kPageEvents;
  void OnBindingCalled(const devtools::BindingCall& call);
  void OnViewReport(const devtools::Json& report, int context_id);
  void OnJsDialog(const devtools::JavascriptDialog& dialog);
  void OnFileChooser(const devtools::FileChooser& chooser);
  void OnContextCreated(const devtools::ExecutionContext& context);
  void OnContextDestroyed(const devtools::ExecutionContext& context);
  void OnContextsCleared(const devtools::NoParams&);
  void ShowSelect(SelectPopup popup, int context_id);
  void OpenTextMenu(const TextMenuState& menu, int context_id);
  void OnCursor(const CssCursor& cursor, int context_id);
  // The page's image for the cursor: read from the frame's resources, then
  // decoded in the view's world of that frame.
  void ReadImageCursor(const CssCursor& cursor, int context_id, unsigned shown);
  void UseImageCursor(std::shared_ptr<const CursorImage> image, unsigned shown);
  void Evaluate(int context_id, const std::string& expression);
  // Runs `task` on the window's thread.
  void OnWindow(WindowTasks::Task task);

  Send send_;
  std::shared_ptr<WindowTasks> tasks_;
  std::function<HWND()> window_;
  InputQueue input_;
  std::string main_frame_id_;
  std::map<int, std::string> view_contexts_;  // context id -> frame, of the view's world
  // The page's dialogs, until its next document.
  DialogStreak dialog_streak_;
  bool dialogs_stopped_ = false;
  // Counts the cursors the page asked for: an image that comes once the
  // mouse has moved on to another cursor is not shown.
  unsigned cursors_shown_ = 0;
  // Image cursors already decoded, by address and hot spot; a few at most.
  static constexpr size_t kMaxImageCursors = 16;
  std::map<std::string, std::shared_ptr<const CursorImage>> image_cursors_;
  int dialogs_shown_ = 0;  // not yet answered
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_PAGE_UI_H_
