// What a windowed browser shows natively and headless Chromium shows nowhere,
// for one page: JavaScript dialogs, <select> dropdowns, the file chooser,
// the mouse cursor, the clipboard and the IME's caret. It also keeps the
// page's input in order (view/input_queue.h) and refuses downloads, as this
// program has no download handler.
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

#include "core/devtools_session.h"
#include "core/event_table.h"
#include "devtools/protocol.h"
#include "view/input_queue.h"
#include "view/js_dialogs.h"
#include "view/window_tasks.h"

namespace engine {

struct SelectPopup;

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

  void Input(InputCommand command);
  // The system clipboard's text goes to the page's clipboard before the
  // paste key that follows it.
  void Paste(const std::wstring& text);

 private:
  using Events = EventTable<PageUi>;
  static const Events& PageEvents();
  void OnBindingCalled(const devtools::BindingCall& call);
  void OnViewReport(const devtools::Json& report, int context_id);
  void OnJsDialog(const devtools::JavascriptDialog& dialog);
  void OnFileChooser(const devtools::FileChooser& chooser);
  void OnContextCreated(const devtools::ExecutionContext& context);
  void OnContextDestroyed(const devtools::ExecutionContext& context);
  void OnContextsCleared(const devtools::NoParams&);
  void ShowSelect(SelectPopup popup, int context_id);
  void Evaluate(int context_id, const std::string& expression);
  // Runs `task` on the window's thread.
  void OnWindow(WindowTasks::Task task);
  // From the window's thread: runs `task` back on the callback thread, if the
  // page still lives.
  static void PostBack(std::weak_ptr<PageUi> page, std::function<void(PageUi&)> task);

  Send send_;
  std::shared_ptr<WindowTasks> tasks_;
  std::function<HWND()> window_;
  InputQueue input_;
  std::string main_frame_id_;
  std::map<int, std::string> view_contexts_;  // context id -> frame, of the view's world
  // The page's dialogs, until its next document.
  DialogStreak dialog_streak_;
  bool dialogs_stopped_ = false;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_PAGE_UI_H_
